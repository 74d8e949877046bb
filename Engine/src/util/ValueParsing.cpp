// The readers below reproduce one formatted stream extraction in the classic
// locale, without a stream: skip blanks, take the longest prefix that forms a
// number of the type, convert it, and report whether a value was read. The
// scanner works on narrow bytes and on wide characters alike; only ASCII
// characters are blanks or digits.
#include "Engine/ValueParsing.h"

#include <locale.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "Engine/TextUtils.h"

namespace Engine {

namespace {

template <class C>
bool isBlank(C c) {
  return c == C(' ') || c == C('\t') || c == C('\n') || c == C('\r') || c == C('\v') ||
         c == C('\f');
}

template <class C>
bool isDigit(C c) {
  return c >= C('0') && c <= C('9');
}

template <class C>
int hexValue(C c) {
  if (c >= C('0') && c <= C('9')) return int(c - C('0'));
  if (c >= C('a') && c <= C('f')) return int(c - C('a')) + 10;
  if (c >= C('A') && c <= C('F')) return int(c - C('A')) + 10;
  return -1;
}

template <class C>
struct Cursor {
  const C* p;
  const C* end;
  bool atEnd() const { return p == end; }
  void skipBlanks() {
    while (p != end && isBlank(*p)) ++p;
  }
};

// Reads an optional sign and digits in the base; the magnitude must not exceed
// `limit`. Reading stops at the first character that is no digit.
template <class C>
bool readMagnitude(Cursor<C>& c, int base, std::uint64_t limit, bool& negative,
                   std::uint64_t& magnitude) {
  negative = false;
  if (!c.atEnd() && (*c.p == C('+') || *c.p == C('-'))) {
    negative = *c.p == C('-');
    ++c.p;
  }
  bool any = false;
  bool overflow = false;
  std::uint64_t value = 0;
  while (!c.atEnd()) {
    const int digit = base == 16 ? hexValue(*c.p) : (isDigit(*c.p) ? int(*c.p - C('0')) : -1);
    if (digit < 0) break;
    any = true;
    if (!overflow) {
      if (value > (limit - std::uint64_t(digit)) / std::uint64_t(base)) {
        overflow = true;
      } else {
        value = value * std::uint64_t(base) + std::uint64_t(digit);
      }
    }
    ++c.p;
  }
  magnitude = value;
  return any && !overflow;
}

template <class T, class C>
bool readSigned(Cursor<C>& c, T& out) {
  static_assert(std::numeric_limits<T>::is_signed);
  c.skipBlanks();
  bool negative;
  std::uint64_t magnitude;
  const std::uint64_t maxPositive = std::uint64_t(std::numeric_limits<T>::max());
  if (!readMagnitude(c, 10, maxPositive + 1, negative, magnitude)) return false;
  if (!negative && magnitude > maxPositive) return false;
  out = negative ? T(-static_cast<long long>(magnitude - 1) - 1) : T(magnitude);
  if (negative && magnitude == 0) out = 0;
  return true;
}

template <class T, class C>
bool readUnsigned(Cursor<C>& c, T& out, std::uint64_t maxValue, int base = 10) {
  c.skipBlanks();
  bool negative;
  std::uint64_t magnitude;
  if (!readMagnitude(c, base, maxValue, negative, magnitude)) return false;
  if (negative) magnitude = (maxValue - magnitude + 1) & maxValue;
  out = T(magnitude);
  return true;
}

locale_t classicLocale() {
  static std::atomic<locale_t> s_locale{nullptr};
  locale_t loc = s_locale.load();
  if (!loc) {
    locale_t made = newlocale(LC_ALL_MASK, "C", nullptr);
    locale_t expected = nullptr;
    if (s_locale.compare_exchange_strong(expected, made)) {
      loc = made;
    } else {
      freelocale(made);
      loc = expected;
    }
  }
  return loc;
}

// Floating point: [sign] digits [. digits] [(e|E) [sign] digits]. At least one
// mantissa digit; an exponent mark without digits fails the whole read.
template <class T, class C>
bool readReal(Cursor<C>& c, T& out) {
  c.skipBlanks();
  char buffer[128];
  std::string longText;
  std::size_t length = 0;
  auto put = [&](C ch) {
    if (length + 1 < sizeof buffer) {
      buffer[length] = char(ch);
    } else {
      if (longText.empty()) longText.assign(buffer, length);
      longText.push_back(char(ch));
    }
    ++length;
  };
  if (!c.atEnd() && (*c.p == C('+') || *c.p == C('-'))) put(*c.p++);
  bool digits = false;
  while (!c.atEnd() && isDigit(*c.p)) {
    put(*c.p++);
    digits = true;
  }
  if (!c.atEnd() && *c.p == C('.')) {
    put(*c.p++);
    while (!c.atEnd() && isDigit(*c.p)) {
      put(*c.p++);
      digits = true;
    }
  }
  if (!digits) return false;
  if (!c.atEnd() && (*c.p == C('e') || *c.p == C('E'))) {
    put(*c.p++);
    if (!c.atEnd() && (*c.p == C('+') || *c.p == C('-'))) put(*c.p++);
    bool expDigits = false;
    while (!c.atEnd() && isDigit(*c.p)) {
      put(*c.p++);
      expDigits = true;
    }
    if (!expDigits) return false;
  }
  const char* text = buffer;
  if (length + 1 < sizeof buffer) {
    buffer[length] = '\0';
  } else {
    text = longText.c_str();
  }
  char* stop = nullptr;
  T value;
  if constexpr (std::is_same_v<T, float>) {
    value = strtof_l(text, &stop, classicLocale());
  } else {
    value = strtod_l(text, &stop, classicLocale());
  }
  if (stop == text || *stop != '\0') return false;
  if (std::isinf(value)) return false;  // out of range
  out = value;
  return true;
}

template <class C>
struct Text {
  const C* p;
  std::size_t n;
};

Text<char> view(const std::string& s) { return {s.data(), s.size()}; }
Text<wchar_t> view(const std::wstring& s) { return {s.data(), s.size()}; }

template <class T, class C>
T& numberInto(T& out, Text<C> text) {
  if (text.n == 0) return out;
  Cursor<C> c{text.p, text.p + text.n};
  T value{};
  bool ok;
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    ok = readReal(c, value);
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long>) {
    std::int32_t v32;
    ok = readSigned(c, v32);
    value = T(v32);
  } else if constexpr (std::is_same_v<T, long long>) {
    ok = readSigned(c, value);
  } else if constexpr (std::is_same_v<T, unsigned short>) {
    ok = readUnsigned(c, value, 0xFFFFu);
  } else {
    ok = readUnsigned(c, value, 0xFFFFFFFFu);
  }
  if (ok) out = value;
  return out;
}

template <class C>
unsigned long& ulongInto(unsigned long& out, Text<C> text) {
  if (text.n >= 2 && text.p[0] == C('0') && text.p[1] == C('x')) {
    Cursor<C> c{text.p + 2, text.p + text.n};
    unsigned long value;
    if (readUnsigned(c, value, 0xFFFFFFFFu, 16)) out = value;
    return out;
  }
  return numberInto(out, text);
}

template <class C>
bool& boolInto(bool& out, Text<C> text) {
  if (text.n == 0) return out;
  int value = out ? 1 : 0;
  numberInto(value, text);
  out = value != 0;
  return out;
}

// Reads components one by one; each is stored as soon as it is read.
template <class T, class C, std::size_t N>
void componentsInto(T* const (&targets)[N], Text<C> text) {
  Cursor<C> c{text.p, text.p + text.n};
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) {
      if (c.atEnd()) return;
      ++c.p;  // the separator, whatever it is
    }
    T value{};
    bool ok;
    if constexpr (std::is_same_v<T, int>) {
      ok = readSigned(c, value);
    } else {
      ok = readReal(c, value);
    }
    if (!ok) return;
    *targets[i] = value;
  }
}

template <class C>
cPoint& pointInto(cPoint& out, Text<C> text) {
  int* const targets[] = {&out.x, &out.y};
  componentsInto(targets, text);
  return out;
}

template <class C>
cVector2& vector2Into(cVector2& out, Text<C> text) {
  float* const targets[] = {&out.x, &out.y};
  componentsInto(targets, text);
  return out;
}

template <class C>
cFloat3& vector3Into(cFloat3& out, Text<C> text) {
  float* const targets[] = {&out.x, &out.y, &out.z};
  componentsInto(targets, text);
  return out;
}

template <class C>
cRect& rectInto(cRect& out, Text<C> text) {
  float* const targets[] = {&out.left, &out.top, &out.right, &out.bottom};
  componentsInto(targets, text);
  return out;
}

}  // namespace

unsigned short& parseUShort(unsigned short& out, const std::string& t) {
  return numberInto(out, view(t));
}
int& parseInt(int& out, const std::string& t) { return numberInto(out, view(t)); }
unsigned& parseUInt(unsigned& out, const std::string& t) { return numberInto(out, view(t)); }
long& parseLong(long& out, const std::string& t) { return numberInto(out, view(t)); }
unsigned long& parseULong(unsigned long& out, const std::string& t) {
  return ulongInto(out, view(t));
}
long long& parseLongLong(long long& out, const std::string& t) { return numberInto(out, view(t)); }
float& parseFloat(float& out, const std::string& t) { return numberInto(out, view(t)); }
double& parseDouble(double& out, const std::string& t) { return numberInto(out, view(t)); }
bool& parseBool(bool& out, const std::string& t) { return boolInto(out, view(t)); }
cPoint& parsePoint(cPoint& out, const std::string& t) { return pointInto(out, view(t)); }
cVector2& parseVector2(cVector2& out, const std::string& t) { return vector2Into(out, view(t)); }
cFloat3& parseVector3(cFloat3& out, const std::string& t) { return vector3Into(out, view(t)); }
cRect& parseRect(cRect& out, const std::string& t) { return rectInto(out, view(t)); }

unsigned short& parseUShortW(unsigned short& out, const std::wstring& t) {
  return numberInto(out, view(t));
}
int& parseIntW(int& out, const std::wstring& t) { return numberInto(out, view(t)); }
unsigned& parseUIntW(unsigned& out, const std::wstring& t) { return numberInto(out, view(t)); }
long& parseLongW(long& out, const std::wstring& t) { return numberInto(out, view(t)); }
unsigned long& parseULongW(unsigned long& out, const std::wstring& t) {
  return ulongInto(out, view(t));
}
long long& parseLongLongW(long long& out, const std::wstring& t) {
  return numberInto(out, view(t));
}
float& parseFloatW(float& out, const std::wstring& t) { return numberInto(out, view(t)); }
double& parseDoubleW(double& out, const std::wstring& t) { return numberInto(out, view(t)); }
bool& parseBoolW(bool& out, const std::wstring& t) { return boolInto(out, view(t)); }
cPoint& parsePointW(cPoint& out, const std::wstring& t) { return pointInto(out, view(t)); }
cVector2& parseVector2W(cVector2& out, const std::wstring& t) { return vector2Into(out, view(t)); }
cFloat3& parseVector3W(cFloat3& out, const std::wstring& t) { return vector3Into(out, view(t)); }
cRect& parseRectW(cRect& out, const std::wstring& t) { return rectInto(out, view(t)); }

bool readHexColorValue(const std::wstring& text, unsigned& value) {
  Cursor<wchar_t> c{text.data(), text.data() + text.size()};
  c.skipBlanks();
  if (c.end - c.p >= 2 && c.p[0] == L'0' && (c.p[1] == L'x' || c.p[1] == L'X')) c.p += 2;
  std::uint64_t v = 0;
  bool any = false;
  while (!c.atEnd()) {
    const int digit = hexValue(*c.p);
    if (digit < 0) break;
    v = v * 16 + std::uint64_t(digit);
    if (v > 0xFFFFFFFFu) return false;
    any = true;
    ++c.p;
  }
  if (!any) return false;
  value = unsigned(v);
  return true;
}

DXColor& parseColorW(DXColor& out, const std::wstring& text) {
  if (text.empty()) return out;
  unsigned value;
  if (!readHexColorValue(text, value)) return out;
  if (text.size() >= 7) {
    out.setARGB(value);
  } else {
    out.setRGB(value);
  }
  return out;
}

std::string& parseStringW(std::string& out, const std::wstring& text) {
  const std::string utf8 = wideToUtf8(text);
  std::size_t begin = 0;
  while (begin < utf8.size() && isBlank(utf8[begin])) ++begin;
  if (begin == utf8.size()) return out;
  std::size_t end = begin;
  while (end < utf8.size() && !isBlank(utf8[end])) ++end;
  out.assign(utf8, begin, end - begin);
  return out;
}

}  // namespace Engine
