/*
 * Finds texts in the two-level group table and converts between stored text and typed values.
 * Reading hands the text to the shared parsers and passes on their verdict; writing builds the
 * text without help from the locale. Nothing here keeps state, and a lookup adds no entry, so
 * callers that want an absent name stored do that themselves.
 */
#include "config/ConfigTable.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "Engine/DXColor.h"
#include "Engine/ValueParsing.h"

namespace Engine::config {

// The pointer leads into the table itself, so it is good only while that entry exists.
const std::wstring* findValue(const GroupTable& table, const std::string& group,
                              const std::string& name) {
  auto g = table.find(group);
  if (g == table.end()) return nullptr;
  auto v = g->second.find(name);
  return v == g->second.end() ? nullptr : &v->second;
}

eNumberText readValue(const std::wstring& text, int* out) { return readNumberW(*out, text); }
eNumberText readValue(const std::wstring& text, unsigned int* out) {
  return readNumberW(*out, text);
}
eNumberText readValue(const std::wstring& text, long* out) { return readNumberW(*out, text); }
eNumberText readValue(const std::wstring& text, unsigned long* out) {
  return readNumberW(*out, text);
}
eNumberText readValue(const std::wstring& text, float* out) { return readNumberW(*out, text); }

eNumberText readValue(const std::wstring& text, bool* out) {
  long v = -1;
  const eNumberText read = readNumberW(v, text);
  // "2" counts as no number and leaves *out alone, while "1x" sets true and still reports the text
  // after it.
  if (read == eNumberText::kNoNumber || (v != 0 && v != 1)) return eNumberText::kNoNumber;
  *out = v == 1;
  return read;
}

eNumberText readValue(const std::wstring& text, DXColor* out) { return readColorW(*out, text); }

eNumberText readVector3(const std::wstring& text, float& x, float& y, float& z) {
  // Only the verdict comes from this first parse. The second starts from the caller's numbers, so
  // "1 2 x" over 7, 8, 9 gives 1, 2, 9.
  cFloat3 whole;
  const eNumberText read = readVector3W(whole, text);
  // The components read before one that cannot be are kept, as always.
  cFloat3 v{x, y, z};
  parseVector3W(v, text);
  x = v.x;
  y = v.y;
  z = v.z;
  return read;
}

namespace {
std::wstring widen(const char* s) {
  std::wstring w;
  // Going through unsigned char keeps bytes above 0x7F from being sign-extended.
  for (; *s; ++s) w += static_cast<wchar_t>(static_cast<unsigned char>(*s));
  return w;
}
}  // namespace

std::wstring formatValue(int v) { return std::to_wstring(v); }
std::wstring formatValue(unsigned int v) { return std::to_wstring(v); }
// Where long has 64 bits the value is cut to 32, so 4294967296 is written as 0.
std::wstring formatValue(long v) { return std::to_wstring(static_cast<std::int32_t>(v)); }
std::wstring formatValue(unsigned long v) { return std::to_wstring(static_cast<std::uint32_t>(v)); }
std::wstring formatValue(bool v) { return v ? L"1" : L"0"; }

// Formatted like printf's "%g" but always with "." as the decimal mark: the
// files these texts go to are read on machines with any locale.
std::wstring formatValue(float v) {
  char buf[64];
  // to_chars writes no terminator, so one byte is held back for it.
  const auto done = std::to_chars(buf, buf + sizeof buf - 1, static_cast<double>(v),
                                  std::chars_format::general, 6);
  *done.ptr = '\0';
  std::string s = buf;
  // Exponents are written with (at least) three digits: 1.23457e+006.
  const auto e = s.find('e');
  // e + 2 skips the letter and the sign: "1e-05" has the digits "05" and becomes "1e-005".
  if (e != std::string::npos && e + 2 < s.size()) {
    std::string digits = s.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    s = s.substr(0, e + 2) + digits;
  }
  return widen(s.c_str());
}

std::wstring formatValue(const DXColor& v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", static_cast<unsigned>(v.toARGB()));
  return widen(buf);
}

}  // namespace Engine::config
