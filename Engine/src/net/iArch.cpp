/*
 * Moves numbers, pairs and strings through an archive, with one call for both directions: a
 * loading archive overwrites the value, a storing one takes it. Most integers pass through a type
 * of fixed width, so their size in the archive does not depend on the platform. Strings are a
 * 32-bit count followed by bytes or 16-bit units, and a loaded count is cut to what the archive
 * can still hold before memory is reserved. transferText writes no count and relies on the text
 * already in the buffer.
 */
#include "Engine/net/iArch.h"

#include <cstring>
#include <vector>

namespace Engine {

namespace {

// Bytes a loading archive still holds; -1 when it cannot tell.
long long bytesLeft(iArch& arch) {
  const int size = arch.getSize();
  const int position = arch.getPosition();
  if (size < 0 || position < 0) return -1;
  // A position beyond the end counts as nothing left, not as a negative amount that would look
  // like "cannot tell".
  return size > position ? size - position : 0;
}

// Passes the value through a Stored, so a long takes 4 bytes even where the platform gives it 8.
// Larger values lose their high bits when stored: 0x100000005 comes back as 5.
template <class Stored, class Value>
void transferAs(iArch& arch, Value& value) {
  Stored stored = arch.isLoading() ? Stored() : static_cast<Stored>(value);
  arch.transfer(&stored, sizeof(stored));
  if (arch.isLoading()) value = static_cast<Value>(stored);
}

// A length read from the archive, cut to what `unitSize`-byte units the
// archive still holds, so a bad peer cannot make us allocate.
std::uint32_t boundedLength(iArch& arch, std::int32_t stored, unsigned unitSize) {
  // A negative count must stop here, because the cast to unsigned would turn it into a huge one.
  if (stored <= 0) return 0;
  const long long left = bytesLeft(arch);
  // An archive that cannot tell its size gets the largest message size.
  const long long limit = left < 0 ? 0xffff : left / unitSize;
  // With 10 bytes left and 2-byte units, a stored count of 1000 becomes 5.
  return static_cast<std::uint32_t>(stored < limit ? stored : limit);
}

}  // namespace

void transfer(iArch& arch, bool& value) { transferAs<std::uint8_t>(arch, value); }
void transfer(iArch& arch, char& value) { arch.transfer(&value, 1); }
void transfer(iArch& arch, unsigned char& value) { arch.transfer(&value, 1); }
void transfer(iArch& arch, short& value) { transferAs<std::int16_t>(arch, value); }
void transfer(iArch& arch, unsigned short& value) { transferAs<std::uint16_t>(arch, value); }
void transfer(iArch& arch, int& value) { transferAs<std::int32_t>(arch, value); }
void transfer(iArch& arch, unsigned& value) { transferAs<std::uint32_t>(arch, value); }
void transfer(iArch& arch, long& value) { transferAs<std::int32_t>(arch, value); }
void transfer(iArch& arch, unsigned long& value) { transferAs<std::uint32_t>(arch, value); }
void transfer(iArch& arch, float& value) { arch.transfer(&value, sizeof(float)); }
void transfer(iArch& arch, double& value) { arch.transfer(&value, sizeof(double)); }
void transfer(iArch& arch, long long& value) { transferAs<std::int64_t>(arch, value); }

void transfer(iArch& arch, std::pair<std::int32_t, std::int32_t>& value) {
  arch.transfer(&value.first, 4);
  arch.transfer(&value.second, 4);
}

void transfer(iArch& arch, std::pair<float, float>& value) {
  arch.transfer(&value.first, 4);
  arch.transfer(&value.second, 4);
}

void transfer(iArch& arch, std::string& value) {
  if (arch.isLoading()) {
    std::int32_t stored = 0;
    arch.transfer(&stored, 4);
    // The string gets its final size first because the archive reads straight into its buffer.
    value.assign(boundedLength(arch, stored, 1), '\0');
    if (!value.empty()) arch.transfer(value.data(), static_cast<unsigned>(value.size()));
    return;
  }
  std::int32_t length = static_cast<std::int32_t>(value.size());
  arch.transfer(&length, 4);
  if (!value.empty()) arch.transfer(value.data(), static_cast<unsigned>(value.size()));
}

void transfer(iArch& arch, std::wstring& value) {
  if (arch.isLoading()) {
    std::int32_t stored = 0;
    arch.transfer(&stored, 4);
    std::vector<std::uint16_t> units(boundedLength(arch, stored, 2));
    if (!units.empty()) arch.transfer(units.data(), static_cast<unsigned>(units.size() * 2));
    value.clear();
    for (std::size_t i = 0; i < units.size(); ++i) {
      const std::uint16_t unit = units[i];
      // Joins a high and a low surrogate into one character: 0xD83D and 0xDE00 give 0x10000 +
      // 0xF400 + 0x200 = 0x1F600. A surrogate without its partner is kept as a single unit.
      if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
          units[i + 1] < 0xE000) {
        value.push_back(
            static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
        ++i;
      } else {
        value.push_back(static_cast<wchar_t>(unit));
      }
    }
    return;
  }
  std::vector<std::uint16_t> units;
  units.reserve(value.size());
  for (wchar_t c : value) {
    const auto code = static_cast<std::uint32_t>(c);
    // The reverse of the joining above: 0x1F600 less 0x10000 is 0xF600, which splits into 0xD83D
    // and 0xDE00.
    if (code >= 0x10000 && code <= 0x10FFFF) {
      units.push_back(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(code));
    }
  }
  // The count is of 16-bit units, not characters, so it can be taken only after the pairs are
  // split.
  std::int32_t length = static_cast<std::int32_t>(units.size());
  arch.transfer(&length, 4);
  if (!units.empty()) arch.transfer(units.data(), static_cast<unsigned>(units.size() * 2));
}

void transferText(iArch& arch, char* text) {
  if (!text) return;
  // The length comes from the present text when loading too, so the buffer must already hold text
  // as long as the stored one. The terminator is neither stored nor overwritten.
  const std::size_t length = std::strlen(text);
  if (length) arch.transfer(text, static_cast<unsigned>(length));
}

void transferText(iArch& arch, wchar_t* text) {
  if (!text) return;
  // The loop tests each character before it is replaced, so the old text sets the length and a
  // loaded zero does not end the loop early.
  for (wchar_t* c = text; *c; ++c) {
    std::uint16_t unit = static_cast<std::uint16_t>(*c);
    arch.transfer(&unit, 2);
    if (arch.isLoading()) *c = static_cast<wchar_t>(unit);
  }
}

}  // namespace Engine
