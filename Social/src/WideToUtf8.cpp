#include "Social/WideToUtf8.h"

#include <cstddef>
#include <cstdint>

// Two passes over the text: the first finds the UTF-8 length (so out is
// sized once, and not at all when its capacity suffices), the second writes
// the bytes in place. Nothing else is allocated, whatever the length.
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at text[i] and how many units it took (a surrogate pair
// takes two).
char32_t codePointAt(const std::wstring& text, std::size_t i, std::size_t* units) {
  *units = 1;
  const auto unit = static_cast<std::uint32_t>(text[i]);
  if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
    const auto low = static_cast<std::uint32_t>(text[i + 1]);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      *units = 2;
      return char32_t(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    }
  }
  if ((unit >= 0xD800 && unit <= 0xDFFF) || unit > 0x10FFFF) return kReplacement;
  return char32_t(unit);
}

std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

char* writeUtf8(char* p, char32_t c) {
  if (c < 0x80) {
    *p++ = char(c);
  } else if (c < 0x800) {
    *p++ = char(0xC0 | (c >> 6));
    *p++ = char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *p++ = char(0xE0 | (c >> 12));
    *p++ = char(0x80 | ((c >> 6) & 0x3F));
    *p++ = char(0x80 | (c & 0x3F));
  } else {
    *p++ = char(0xF0 | (c >> 18));
    *p++ = char(0x80 | ((c >> 12) & 0x3F));
    *p++ = char(0x80 | ((c >> 6) & 0x3F));
    *p++ = char(0x80 | (c & 0x3F));
  }
  return p;
}

}  // namespace

std::string& wideToUtf8(const std::wstring& text, std::string* out) {
  std::size_t bytes = 0;
  std::size_t end = 0;
  while (end < text.size() && text[end] != L'\0') {
    std::size_t units = 0;
    bytes += utf8Length(codePointAt(text, end, &units));
    end += units;
  }
  out->resize(bytes);
  char* p = out->data();
  for (std::size_t i = 0; i < end;) {
    std::size_t units = 0;
    p = writeUtf8(p, codePointAt(text, i, &units));
    i += units;
  }
  return *out;
}
