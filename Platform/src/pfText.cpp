/*
 * Converts between UTF-8 bytes and wide strings that hold one code point per element, and
 * lower-cases ASCII letters. Decoding never fails: a sequence that cannot be accepted yields
 * kReplacement and the scan goes on. Encoding passes every element through appendUtf8, which
 * applies the same range and surrogate checks before it writes one to four bytes.
 */
#include "pfText.h"

namespace pf {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

void appendUtf8(std::string& out, char32_t cp) {
  // Surrogate halves are replaced as well as values past the Unicode range, so the branches below
  // only see encodable code points.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::wstring utf8ToWide(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    int extra = 0;
    char32_t cp = 0;
    // Smallest code point that needs this sequence length; it exposes overlong forms after
    // decoding.
    char32_t minimum = 0;
    if (c < 0x80) {
      out.push_back(static_cast<wchar_t>(c));
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
      minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
      minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
      minimum = 0x10000;
    } else {
      out.push_back(static_cast<wchar_t>(kReplacement));
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      // The bounds test comes first, so a sequence cut off at the end never reads past the text.
      if (j >= n || (s[j] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (s[j] & 0x3F);
    }
    // C0 80 is well formed but decodes to 0, below its minimum of 0x80, so it is rejected.
    if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(static_cast<wchar_t>(kReplacement));
      // A complete but forbidden sequence is skipped whole. A broken one loses only its lead byte,
      // so E2 41 gives U+FFFD and then 'A'.
      i = ok ? j : i + 1;
      continue;
    }
    out.push_back(static_cast<wchar_t>(cp));
    i = j;
  }
  return out;
}

std::string wideToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t ch : text) appendUtf8(out, static_cast<char32_t>(ch));
  return out;
}

namespace {
template <class S>
S lowered(S text) {
  for (auto& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<typename S::value_type>(ch - 'A' + 'a');
  return text;
}
}  // namespace

std::wstring asciiLower(const std::wstring& text) { return lowered(text); }
std::string asciiLower(const std::string& text) { return lowered(text); }

}  // namespace pf
