/*
 * Converts text between UTF-8, UTF-16 and wide strings that hold one code point per element, and
 * offers XML escaping, length-prefixed records, text files, path and case helpers and log
 * excerpts. The converters that take a pointer and a count append to their output, so text can
 * arrive in pieces; the wrappers around them clear the output or start a fresh one. Damaged input
 * raises no error but is replaced, passed through or cut. Record readers and writers share one
 * layout: a 32-bit count, low byte first, then the data.
 */
#include "Engine/TextUtils.h"

#include <cstring>

#include "Engine/FileSeam.h"

namespace Engine {

// Values beyond the last code point become U+FFFD; surrogate values are encoded like other
// three-byte characters. U+20AC, for example, gives E2 82 AC.
void appendCodePointUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

namespace {

// The two arrays run in parallel: names[k] stands for chars[k]. Each string type needs its own
// literals, hence the specializations.
template <class S>
struct Entities;
template <>
struct Entities<std::string> {
  static constexpr const char* chars[5] = {"&", "'", ">", "<", "\""};
  static constexpr const char* names[5] = {"&amp;", "&apos;", "&gt;", "&lt;", "&quot;"};
};
template <>
struct Entities<std::wstring> {
  static constexpr const wchar_t* chars[5] = {L"&", L"'", L">", L"<", L"\""};
  static constexpr const wchar_t* names[5] = {L"&amp;", L"&apos;", L"&gt;", L"&lt;", L"&quot;"};
};

// Makes one pass from left to right and never looks again at what it has produced, so "&amp;lt;"
// becomes "&lt;" and not "<". An ampersand that starts none of the five names is copied as it is,
// which leaves numeric references untouched.
template <class S>
S& unescapeInto(S& out, const S& text) {
  S result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    if (text[i] == '&') {
      for (int k = 0; k < 5; ++k) {
        const S name(Entities<S>::names[k]);
        if (text.compare(i, name.size(), name) == 0) {
          result += Entities<S>::chars[k];
          i += name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) result += text[i++];
  }
  // Moving in the finished result at the end lets out and text be the same string.
  out = std::move(result);
  return out;
}

// Drops U+0000, so converted wide text never gains an embedded zero byte.
void appendUtf8(std::string& out, char32_t c) {
  if (c != 0) appendCodePointUtf8(out, c);
}

// Writes the low byte first whatever the host order; bits above the sixteenth are dropped.
void appendUnit(std::string& bytes, std::uint32_t unit) {
  bytes += char(unit & 0xFF);
  bytes += char((unit >> 8) & 0xFF);
}

}  // namespace

std::string& escapeXml(std::string& out, const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        result += "&amp;";
        break;
      case '\'':
        result += "&apos;";
        break;
      case '>':
        result += "&gt;";
        break;
      case '<':
        result += "&lt;";
        break;
      case '"':
        result += "&quot;";
        break;
      default:
        result += c;
    }
  }
  out = std::move(result);
  return out;
}

std::string& unescapeXml(std::string& out, const std::string& text) {
  return unescapeInto(out, text);
}
std::wstring& unescapeXmlW(std::wstring& out, const std::wstring& text) {
  return unescapeInto(out, text);
}

// Appends to out. A leading byte order mark EF BB BF is skipped, but a second one right after it
// is kept as a character.
std::wstring& utf8CharsToWide(std::wstring& out, const char* text, std::size_t count) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  std::size_t i = 0;
  bool hadBom = false;
  if (count >= 3 && s[0] == 0xEF && s[1] == 0xBB && s[2] == 0xBF) {
    i = 3;
    hadBom = true;
  }
  const std::size_t start = i;
  // Only a fresh string is sized up front: a text that grows piece by piece
  // (character data) must keep the string's own geometric growth.
  if (out.empty()) out.reserve(count - i);
  while (i < count) {
    const unsigned lead = s[i];
    if (lead < 0x80) {
      out += wchar_t(lead);
      ++i;
      continue;
    }
    int trail;
    std::uint32_t marker;
    if (lead < 0xC0) {
      // A continuation byte without a lead passes through as the character of its own value, 0x80
      // to 0xBF.
      trail = 0;
      marker = 0;
    } else if (lead < 0xE0) {
      trail = 1;
      marker = 0x3080;  // C0 << 6 + 80
    } else if (lead < 0xF0) {
      trail = 2;
      marker = 0xE2080;  // E0 << 12 + 80 << 6 + 80
    } else if (lead < 0xF8) {
      trail = 3;
      marker = 0x3C82080;  // F0 << 18 + 80 << 12 + 80 << 6 + 80
    } else {
      out += wchar_t(0xFFFD);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the input is dropped, and the loop ends there.
    if (count - i - 1 < std::size_t(trail)) break;
    // The raw bytes are summed with shifts of six and the marker bits are taken off in one
    // subtraction. C3 A9 gives 0x3169, less 0x3080 is 0xE9. If bad bytes make the sum smaller than
    // the marker, the unsigned result wraps to a huge value and the range check below catches it.
    std::uint32_t sum = 0;
    for (int k = 0; k <= trail; ++k) {
      if (k) sum <<= 6;
      sum += s[i + k];
    }
    std::uint32_t code = sum - marker;
    // Broken continuation bytes can push the sum outside the code space.
    if (code > 0x10FFFF) code = 0xFFFD;
    if (!(code == 0xFEFF && i == start && !hadBom)) out += wchar_t(code);
    i += std::size_t(trail) + 1;
  }
  return out;
}

void utf8ToWide(const std::string& utf8, std::wstring& out) {
  out.clear();
  utf8CharsToWide(out, utf8.data(), utf8.size());
}

std::string& wideCharsToUtf8(std::string& out, const wchar_t* text, std::size_t count) {
  if (out.empty()) out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) appendUtf8(out, char32_t(text[i]));
  return out;
}

void wideToUtf8Into(const std::wstring& text, std::string& out) {
  out.clear();
  wideCharsToUtf8(out, text.data(), text.size());
}

// Stops at the first U+0000, whereas wideToUtf8Into drops it and goes on: for 'a', 0, 'b' this
// gives "a" and the other "ab".
std::string wideToUtf8(const std::wstring& text) {
  std::string out;
  wideCharsToUtf8(out, text.data(), std::wcslen(text.c_str()));
  return out;
}

std::string wideCStrToUtf8(const wchar_t* text) {
  std::string out;
  if (text) wideCharsToUtf8(out, text, std::wcslen(text));
  return out;
}

std::wstring utf8StringToWide(const std::string& text) {
  std::wstring out;
  utf8CharsToWide(out, text.c_str(), std::strlen(text.c_str()));
  return out;
}

// Code points from 0x10000 up become a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving D83D
// DE00. Lone surrogates already in the text are copied unchanged.
std::u16string wideToUtf16(const std::wstring& text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t wc : text) {
    std::uint32_t c = std::uint32_t(wc);
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += char16_t(0xD800 | (c >> 10));
      out += char16_t(0xDC00 | (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

// Reads two bytes per unit, so le must hold 2 * units bytes but needs no alignment. A high
// surrogate joins with a following low one; an unpaired one, even as the last unit, is kept as its
// own element.
std::wstring& utf16UnitsToWide(std::wstring& out, const unsigned char* le, std::size_t units) {
  if (out.empty()) out.reserve(units);
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t u = std::uint32_t(le[2 * i]) | (std::uint32_t(le[2 * i + 1]) << 8);
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      const std::uint32_t v = std::uint32_t(le[2 * i + 2]) | (std::uint32_t(le[2 * i + 3]) << 8);
      if (v >= 0xDC00 && v < 0xE000) {
        out += wchar_t(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        ++i;
        continue;
      }
    }
    out += wchar_t(u);
  }
  return out;
}

namespace {
bool readCount(const unsigned char* buffer, std::size_t available, std::uint32_t& n) {
  if (available < 4) return false;
  n = std::uint32_t(buffer[0]) | (std::uint32_t(buffer[1]) << 8) |
      (std::uint32_t(buffer[2]) << 16) | (std::uint32_t(buffer[3]) << 24);
  return true;
}
}  // namespace

// Returns the number of bytes consumed, or 0 when the record does not fit in the buffer. An empty
// record consumes its 4 count bytes and leaves out as it was.
std::size_t readStringFromBuffer(const unsigned char* buffer, std::size_t available,
                                 std::string& out) {
  std::uint32_t n;
  if (!readCount(buffer, available, n)) return 0;
  if (n == 0) return 4;
  // readCount has ensured at least 4 bytes, so the subtraction cannot wrap.
  if (n > available - 4) return 0;
  out.assign(reinterpret_cast<const char*>(buffer + 4), n);
  return 4 + std::size_t(n);
}

std::size_t readWStringFromBuffer(const unsigned char* buffer, std::size_t available,
                                  std::wstring& out) {
  std::uint32_t n;
  if (!readCount(buffer, available, n)) return 0;
  if (n == 0) return 4;
  // The count is in 16-bit units. Halving the remaining bytes avoids doubling a count taken from
  // the data, which could overflow.
  if (n > (available - 4) / 2) return 0;
  out.clear();
  utf16UnitsToWide(out, buffer + 4, n);
  return 4 + 2 * std::size_t(n);
}

void appendUInt32(std::string& bytes, std::uint32_t value) {
  bytes += char(value & 0xFF);
  bytes += char((value >> 8) & 0xFF);
  bytes += char((value >> 16) & 0xFF);
  bytes += char((value >> 24) & 0xFF);
}

void appendStringRecord(std::string& bytes, const std::string& text) {
  appendUInt32(bytes, std::uint32_t(text.size()));
  bytes += text;
}

// The count is taken after the conversion, because a character above U+FFFF fills two units and
// readWStringFromBuffer expects units.
void appendWStringRecord(std::string& bytes, const std::wstring& text) {
  const std::u16string units = wideToUtf16(text);
  appendUInt32(bytes, std::uint32_t(units.size()));
  for (char16_t u : units) appendUnit(bytes, u);
}

// A failed write returns 0.
std::size_t writeTextFile(const std::string& name, const std::string& text) {
  return fileSeam::writeWholeFile(name, text.data(), text.size()).value_or(0);
}

std::size_t writeWideTextFile(const std::string& name, const std::wstring& text) {
  // FF FE is the UTF-16 byte order mark for low byte first, the order appendUnit writes.
  std::string bytes = "\xFF\xFE";
  for (char16_t u : wideToUtf16(text)) appendUnit(bytes, u);
  return fileSeam::writeWholeFile(name, bytes.data(), bytes.size()).value_or(0);
}

// Names ----------------------------------------------------------------------

namespace {

// Changes A to Z only, so the result does not depend on the locale and the bytes of multi-byte
// UTF-8 characters are untouched.
template <class S>
S lowered(S text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<typename S::value_type>(c - 'A' + 'a');
  return text;
}

template <class S>
S slashed(S text) {
  for (auto& c : text)
    if (c == '\\') c = '/';
  return text;
}

}  // namespace

std::string asciiLower(std::string text) { return lowered(std::move(text)); }
std::wstring asciiLower(std::wstring text) { return lowered(std::move(text)); }
std::string forwardSlashes(std::string text) { return slashed(std::move(text)); }
std::wstring forwardSlashes(std::wstring text) { return slashed(std::move(text)); }

std::string logExcerpt(std::string_view text) {
  if (text.size() <= kLogExcerptBytes) return std::string(text);
  // The text is longer than the limit here, so text[cut] exists. The cut moves back over
  // continuation bytes until it stands before a whole character; the suffix then tells the full
  // size in bytes.
  std::size_t cut = kLogExcerptBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

// Converts first, so the limit and the reported size count UTF-8 bytes, not wide characters.
std::string logExcerpt(const std::wstring& text) {
  std::string utf8;
  wideToUtf8Into(text, utf8);
  return logExcerpt(std::string_view(utf8));
}

}  // namespace Engine
