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
#include <type_traits>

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

// Gives -1 for anything that is no hex digit, which the digit loops use as their stop sign.
template <class C>
int hexValue(C c) {
  if (c >= C('0') && c <= C('9')) return int(c - C('0'));
  if (c >= C('a') && c <= C('f')) return int(c - C('a')) + 10;
  if (c >= C('A') && c <= C('F')) return int(c - C('A')) + 10;
  return -1;
}

// The unread part of a text, bounded by end and not by a terminator. The readers move p forward as
// they accept characters and do not put it back on failure, so after a failed read its position is
// no fresh start.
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
  // Tells a number from a bare sign, which must fail although the sign has been consumed.
  bool any = false;
  bool overflow = false;
  std::uint64_t value = 0;
  while (!c.atEnd()) {
    const int digit = base == 16 ? hexValue(*c.p) : (isDigit(*c.p) ? int(*c.p - C('0')) : -1);
    if (digit < 0) break;
    any = true;
    if (!overflow) {
      // This is value * base + digit > limit, rearranged so that nothing can overflow. With limit
      // 65535 and value 6553, digit 5 gives 65530 / 10 = 6553 and passes, while digit 6 gives 6552
      // and is refused. Each limit in use exceeds 15, so subtracting a digit cannot wrap.
      if (value > (limit - std::uint64_t(digit)) / std::uint64_t(base)) {
        overflow = true;
      } else {
        value = value * std::uint64_t(base) + std::uint64_t(digit);
      }
    }
    // Digits are still consumed after an overflow, so the cursor ends behind the whole number.
    ++c.p;
  }
  magnitude = value;
  return any && !overflow;
}

// Leaves out alone on failure, including when the value does not fit the type.
template <class T, class C>
bool readSigned(Cursor<C>& c, T& out) {
  static_assert(std::numeric_limits<T>::is_signed);
  c.skipBlanks();
  bool negative;
  std::uint64_t magnitude;
  const std::uint64_t maxPositive = std::uint64_t(std::numeric_limits<T>::max());
  // The limit is one above the maximum because the lowest value has that magnitude: 2147483648 is
  // valid for 32 bits only with a minus sign, and the next line refuses it without one.
  if (!readMagnitude(c, 10, maxPositive + 1, negative, magnitude)) return false;
  if (!negative && magnitude > maxPositive) return false;
  // Subtracting one before the negation and one after keeps the lowest 64-bit value in range,
  // since its magnitude does not fit in long long.
  out = negative ? T(-static_cast<long long>(magnitude - 1) - 1) : T(magnitude);
  // For "-0" the subtraction above wraps around, so zero is stored explicitly.
  if (negative && magnitude == 0) out = 0;
  return true;
}

// maxValue must have all its low bits set, because it also serves as the mask that wraps negative
// input.
template <class T, class C>
bool readUnsigned(Cursor<C>& c, T& out, std::uint64_t maxValue, int base = 10) {
  c.skipBlanks();
  bool negative;
  std::uint64_t magnitude;
  if (!readMagnitude(c, base, maxValue, negative, magnitude)) return false;
  // Wraps as two's complement of the type's width: "-1" with 0xFFFF gives 65535, and "-0" is
  // masked back to 0.
  if (negative) magnitude = (maxValue - magnitude + 1) & maxValue;
  out = T(magnitude);
  return true;
}

// The whole range of unsigned long; "-n" keeps the 32-bit two's complement
// that texts written before have always read as, and a larger "-n" is refused.
template <class C>
bool readUnsignedLong(Cursor<C>& c, unsigned long& out, int base) {
  c.skipBlanks();
  bool negative;
  std::uint64_t magnitude;
  if (!readMagnitude(c, base, std::numeric_limits<unsigned long>::max(), negative, magnitude))
    return false;
  if (negative) {
    // Only negative input is held to 32 bits: "-1" reads as 4294967295 even where unsigned long
    // has 64 bits.
    if (magnitude > 0xFFFFFFFFu) return false;
    magnitude = (0xFFFFFFFFu - magnitude + 1) & 0xFFFFFFFFu;
  }
  out = static_cast<unsigned long>(magnitude);
  return true;
}

// Makes the "C" locale on first use and shares it from then on, so that number conversion expects
// a point whatever locale the process has set. It is kept for the life of the process.
locale_t classicLocale() {
  static std::atomic<locale_t> s_locale{nullptr};
  locale_t loc = s_locale.load();
  if (!loc) {
    locale_t made = newlocale(LC_ALL_MASK, "C", nullptr);
    locale_t expected = nullptr;
    // Threads may race to this point. One stores its locale; a loser finds the stored one in
    // expected, frees its own and uses the winner's, so all callers share one object.
    if (s_locale.compare_exchange_strong(expected, made)) {
      loc = made;
    } else {
      freelocale(made);
      loc = expected;
    }
  }
  return loc;
}

// The exact value of a short decimal without the C library: the digits form
// an integer m and the text means m * 10^e. When m and 10^|e| are both exact
// in T's significand (and, for float, exact in float too, so that rounding
// the double result to float rounds only once in effect), one multiplication
// or division in double is correctly rounded, the same value strtof/strtod
// give. False for anything else. `text` is what readReal accepted.
template <class T>
bool shortDecimal(const char* text, std::size_t length, T& out) {
  // 7 digits stay below 2^24 and 15 digits below 2^53, the significands of float and double. 10^10
  // and 10^22 are the largest powers of ten that the two types hold exactly.
  constexpr int kMaxDigits = std::is_same_v<T, float> ? 7 : 15;
  constexpr int kMaxPower = std::is_same_v<T, float> ? 10 : 22;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '+' || text[0] == '-') ++i;
  std::uint64_t m = 0;
  int digits = 0, exponent = 0;
  bool fraction = false;
  for (; i < length && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      fraction = true;
      continue;
    }
    // Leading zeros do not use up the digit allowance, but those after the point still move the
    // scale: "0.05" ends with m = 5 and exponent = -2.
    if (m == 0 && text[i] == '0') {
      if (fraction) --exponent;  // a leading zero of the fraction
      continue;
    }
    // Trailing zeros do count as digits, so a float written as "100000000" is left to the C
    // library.
    if (++digits > kMaxDigits) return false;
    m = m * 10 + std::uint64_t(text[i] - '0');
    if (fraction) --exponent;
  }
  if (i < length) {  // the exponent, at most a few digits long to be of use
    ++i;
    // Reading text[i] is valid because readReal accepts an exponent mark only with digits behind
    // it.
    const bool down = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') ++i;
    if (length - i > 3) return false;
    int e = 0;
    for (; i < length; ++i) e = e * 10 + (text[i] - '0');
    exponent += down ? -e : e;
  }
  // Zero stays zero at any scale, so "0e999" need not fall out of the power table.
  if (m == 0) exponent = 0;
  if (exponent < -kMaxPower || exponent > kMaxPower) return false;
  double value = double(m);
  // Negative powers of ten have no exact binary form, so the code divides by the positive power.
  // "12.50" has m = 1250 and exponent = -2, and 1250 / 100 gives 12.5.
  value = exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
  // The sign is applied last, which keeps "-0" a negative zero.
  out = T(negative ? -value : value);
  return true;
}

// "inf" or "infinity" in any letter case, taken whole; the cursor moves past it.
template <class C>
bool readInfinity(Cursor<C>& c) {
  // Checks the end before each character, since the text need not be terminated. Lower case is
  // compared directly, upper case by shifting the letter of the word.
  auto match = [&c](const char* word, std::size_t at) {
    for (std::size_t i = 0; word[i]; ++i) {
      if (c.p + at + i >= c.end) return false;
      const C ch = c.p[at + i];
      if (ch != C(word[i]) && ch != C(word[i] - 'a' + 'A')) return false;
    }
    return true;
  };
  if (!match("inf", 0)) return false;
  // The longer word is tried once "inf" has matched, so "info" consumes three characters and
  // leaves the "o". A mismatch leaves the cursor in place.
  c.p += match("infinity", 0) ? 8 : 3;
  return true;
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
  // The sign is taken before the test for infinity, so "-inf" and "-1" share this step.
  if (!c.atEnd() && (*c.p == C('+') || *c.p == C('-'))) put(*c.p++);
  if (readInfinity(c)) {
    // What a stream writes for an infinite value reads back as one.
    const T inf = std::numeric_limits<T>::infinity();
    // At this point length is nonzero only if a sign was stored.
    out = length && buffer[0] == '-' ? -inf : inf;
    return true;
  }
  // One flag serves both sides of the point, so "5." and ".5" are numbers but "." is not.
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
  if (shortDecimal(text, length, out)) return true;
  char* stop = nullptr;
  T value;
  if constexpr (std::is_same_v<T, float>) {
    value = strtof_l(text, &stop, classicLocale());
  } else {
    value = strtod_l(text, &stop, classicLocale());
  }
  if (stop == text || *stop != '\0') return false;
  // A finite text too large for the type is refused, "1e999" for instance; infinity comes only
  // from the spelled word handled above.
  if (std::isinf(value)) return false;  // out of range
  out = value;
  return true;
}

// A pointer and a length that own nothing, so the string behind it must outlive the parse. It
// gives narrow and wide text one shape, and the templates below deduce the character type from it.
template <class C>
struct Text {
  const C* p;
  std::size_t n;
};

Text<char> view(std::string_view s) { return {s.data(), s.size()}; }
Text<wchar_t> view(const std::wstring& s) { return {s.data(), s.size()}; }

// One number of the type from the cursor, which is left just after it.
template <class T, class C>
bool readOne(Cursor<C>& c, T& value) {
  // The type chooses the reader, and with it the range and the treatment of a minus sign: signed
  // types refuse what does not fit, while unsigned ones wrap negative input.
  bool ok;
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    ok = readReal(c, value);
  } else if constexpr (std::is_same_v<T, int>) {
    std::int32_t v32;
    ok = readSigned(c, v32);
    value = T(v32);
  } else if constexpr (std::is_same_v<T, long> || std::is_same_v<T, long long>) {
    ok = readSigned(c, value);
  } else if constexpr (std::is_same_v<T, unsigned short>) {
    ok = readUnsigned(c, value, 0xFFFFu);
  } else if constexpr (std::is_same_v<T, unsigned long>) {
    ok = readUnsignedLong(c, value, 10);
  } else {
    // The unsigned int case, limited to 32 bits.
    ok = readUnsigned(c, value, 0xFFFFFFFFu);
  }
  return ok;
}

// Leaves out unchanged when the text is empty or starts with no number, so a caller can preset a
// default. Text after the number is ignored: "12px" gives 12.
template <class T, class C>
T& numberInto(T& out, Text<C> text) {
  if (text.n == 0) return out;
  Cursor<C> c{text.p, text.p + text.n};
  T value{};
  if (readOne(c, value)) out = value;
  return out;
}

// Stores a number like numberInto but also reports what followed it: "12 " is kWhole and "12px" is
// kTextAfter, with 12 stored in both cases. On kNoNumber out is unchanged.
template <class T, class C>
eNumberText checkedNumberInto(T& out, Text<C> text) {
  if (text.n == 0) return eNumberText::kNoNumber;
  Cursor<C> c{text.p, text.p + text.n};
  T value{};
  if (!readOne(c, value)) return eNumberText::kNoNumber;
  out = value;
  c.skipBlanks();
  return c.atEnd() ? eNumberText::kWhole : eNumberText::kTextAfter;
}

// Only a lower-case "0x" at the very start selects base 16. Other text is read as decimal, so
// "0X1F" stops at the X and gives 0.
template <class C>
unsigned long& ulongInto(unsigned long& out, Text<C> text) {
  if (text.n >= 2 && text.p[0] == C('0') && text.p[1] == C('x')) {
    Cursor<C> c{text.p + 2, text.p + text.n};
    unsigned long value;
    if (readUnsignedLong(c, value, 16)) out = value;
    return out;
  }
  return numberInto(out, text);
}

// Reads a number and takes nonzero as true. Words such as "true" are no numbers and leave out as
// it was, because value starts from the current state.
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
    // Exactly one character is skipped between components, and blanks after it are skipped by the
    // number reader. "1, 2" therefore reads both values, while in "1 , 2" the blank is the
    // separator and the comma ends the reading.
    if (i > 0) {
      if (c.atEnd()) return;
      ++c.p;  // the separator, whatever it is: one character, so in UTF-8
      if constexpr (std::is_same_v<C, char>)  // its continuation bytes too
        while (!c.atEnd() && (static_cast<unsigned char>(*c.p) & 0xC0) == 0x80) ++c.p;
    }
    T value{};
    bool ok;
    if constexpr (std::is_same_v<T, int>) {
      ok = readSigned(c, value);
    } else {
      ok = readReal(c, value);
    }
    // Components already stored stay stored, so a short text changes only the leading ones.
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

// The order of the targets is the order in the text: left, top, right, bottom.
template <class C>
cRect& rectInto(cRect& out, Text<C> text) {
  float* const targets[] = {&out.left, &out.top, &out.right, &out.bottom};
  componentsInto(targets, text);
  return out;
}

}  // namespace

// The parse functions hand back the same out they were given and do not tell whether a number was
// found; readNumber does.
unsigned short& parseUShort(unsigned short& out, std::string_view t) {
  return numberInto(out, view(t));
}
int& parseInt(int& out, std::string_view t) { return numberInto(out, view(t)); }
unsigned& parseUInt(unsigned& out, std::string_view t) { return numberInto(out, view(t)); }
long& parseLong(long& out, std::string_view t) { return numberInto(out, view(t)); }
unsigned long& parseULong(unsigned long& out, std::string_view t) {
  return ulongInto(out, view(t));
}
long long& parseLongLong(long long& out, std::string_view t) { return numberInto(out, view(t)); }
float& parseFloat(float& out, std::string_view t) { return numberInto(out, view(t)); }
double& parseDouble(double& out, std::string_view t) { return numberInto(out, view(t)); }
bool& parseBool(bool& out, std::string_view t) { return boolInto(out, view(t)); }
cPoint& parsePoint(cPoint& out, std::string_view t) { return pointInto(out, view(t)); }
cVector2& parseVector2(cVector2& out, std::string_view t) { return vector2Into(out, view(t)); }
cFloat3& parseVector3(cFloat3& out, std::string_view t) { return vector3Into(out, view(t)); }
cRect& parseRect(cRect& out, std::string_view t) { return rectInto(out, view(t)); }

// The wide versions run the same templates, so a text reads the same in both forms.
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

eNumberText readNumber(int& out, std::string_view t) { return checkedNumberInto(out, view(t)); }
eNumberText readNumber(unsigned& out, std::string_view t) {
  return checkedNumberInto(out, view(t));
}
eNumberText readNumber(long long& out, std::string_view t) {
  return checkedNumberInto(out, view(t));
}
eNumberText readNumber(float& out, std::string_view t) { return checkedNumberInto(out, view(t)); }
eNumberText readNumber(double& out, std::string_view t) { return checkedNumberInto(out, view(t)); }
eNumberText readNumberW(int& out, const std::wstring& t) { return checkedNumberInto(out, view(t)); }
eNumberText readNumberW(unsigned& out, const std::wstring& t) {
  return checkedNumberInto(out, view(t));
}
eNumberText readNumberW(long long& out, const std::wstring& t) {
  return checkedNumberInto(out, view(t));
}
eNumberText readNumberW(float& out, const std::wstring& t) {
  return checkedNumberInto(out, view(t));
}
eNumberText readNumberW(double& out, const std::wstring& t) {
  return checkedNumberInto(out, view(t));
}
eNumberText readNumberW(long& out, const std::wstring& t) {
  return checkedNumberInto(out, view(t));
}
// Repeats the prefix rule of ulongInto, because that helper cannot report failure. "0x" without
// digits gives kNoNumber and does not fall back to the decimal 0.
eNumberText readNumberW(unsigned long& out, const std::wstring& t) {
  if (t.size() >= 2 && t[0] == L'0' && t[1] == L'x') {
    Cursor<wchar_t> c{t.data() + 2, t.data() + t.size()};
    unsigned long value;
    if (!readUnsignedLong(c, value, 16)) return eNumberText::kNoNumber;
    out = value;
    c.skipBlanks();
    return c.atEnd() ? eNumberText::kWhole : eNumberText::kTextAfter;
  }
  return checkedNumberInto(out, view(t));
}

// All or nothing, unlike parseVector3W: the components are collected in v, and out is written only
// after the third has been read.
eNumberText readVector3W(cFloat3& out, const std::wstring& t) {
  Cursor<wchar_t> c{t.data(), t.data() + t.size()};
  float v[3];
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (c.atEnd()) return eNumberText::kNoNumber;
      ++c.p;  // the separator, whatever it is
    }
    if (!readReal(c, v[i])) return eNumberText::kNoNumber;
  }
  out = cFloat3{v[0], v[1], v[2]};
  c.skipBlanks();
  return c.atEnd() ? eNumberText::kWhole : eNumberText::kTextAfter;
}

namespace {

// Reads hex digits after optional blanks and an optional 0x or 0X, and stops at the first other
// character. No sign is accepted, and value is written only on success.
template <class C>
bool hexColorInto(Text<C> text, unsigned& value) {
  Cursor<C> c{text.p, text.p + text.n};
  c.skipBlanks();
  if (c.end - c.p >= 2 && c.p[0] == C('0') && (c.p[1] == C('x') || c.p[1] == C('X'))) c.p += 2;
  std::uint64_t v = 0;
  bool any = false;
  while (!c.atEnd()) {
    const int digit = hexValue(*c.p);
    if (digit < 0) break;
    v = v * 16 + std::uint64_t(digit);
    // The test after each digit keeps v far below the 64-bit limit. It bounds the value and not
    // the number of digits, so extra leading zeros are harmless.
    if (v > 0xFFFFFFFFu) return false;
    any = true;
    ++c.p;
  }
  // A prefix without digits is no color.
  if (!any) return false;
  value = unsigned(v);
  return true;
}

// A text of 7 or more characters is AARRGGBB, a shorter one RRGGBB.
template <class C>
DXColor& colorInto(DXColor& out, Text<C> text, std::size_t characters) {
  if (text.n == 0) return out;
  unsigned value;
  if (!hexColorInto(text, value)) return out;
  // The count covers the whole text, with blanks and prefix. "FF8040" has 6 characters and goes to
  // setRGB, while "0xFF8040" has 8 and goes to setARGB with a zero top byte.
  if (characters >= 7) {
    out.setARGB(value);
  } else {
    out.setRGB(value);
  }
  return out;
}

// The first blank-delimited word of UTF-8 text.
std::string& wordInto(std::string& out, std::string_view utf8) {
  std::size_t begin = 0;
  while (begin < utf8.size() && isBlank(utf8[begin])) ++begin;
  // Text that is empty or all blanks leaves out unchanged.
  if (begin == utf8.size()) return out;
  std::size_t end = begin;
  while (end < utf8.size() && !isBlank(utf8[end])) ++end;
  out.assign(utf8, begin, end - begin);
  return out;
}

}  // namespace

bool readHexColorValue(const std::wstring& text, unsigned& value) {
  return hexColorInto(view(text), value);
}
bool readHexColorValue(std::string_view text, unsigned& value) {
  return hexColorInto(view(text), value);
}

DXColor& parseColorW(DXColor& out, const std::wstring& text) {
  return colorInto(out, view(text), text.size());
}

// Checks the text first, because parseColorW does not say whether it found a color; out is
// unchanged on kNoNumber.
eNumberText readColorW(DXColor& out, const std::wstring& text) {
  unsigned value;
  if (!hexColorInto(view(text), value)) return eNumberText::kNoNumber;
  parseColorW(out, text);
  // Walks over the blanks, prefix and digits again to find where the color ended. These steps must
  // match those of hexColorInto, or the verdict on the remaining text would be wrong.
  Cursor<wchar_t> c{text.data(), text.data() + text.size()};
  c.skipBlanks();
  if (c.end - c.p >= 2 && c.p[0] == L'0' && (c.p[1] == L'x' || c.p[1] == L'X')) c.p += 2;
  while (!c.atEnd() && hexValue(*c.p) >= 0) ++c.p;
  c.skipBlanks();
  return c.atEnd() ? eNumberText::kWhole : eNumberText::kTextAfter;
}

// Counts characters, not bytes, by leaving out UTF-8 continuation bytes. The choice between RRGGBB
// and AARRGGBB then agrees with parseColorW when other characters follow the digits.
DXColor& parseColor(DXColor& out, std::string_view text) {
  std::size_t characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return colorInto(out, view(text), characters);
}

// wideToUtf8 ends at the first U+0000, so a word cannot reach past it.
std::string& parseStringW(std::string& out, const std::wstring& text) {
  return wordInto(out, wideToUtf8(text));
}

std::string& parseString(std::string& out, std::string_view text) {
  // As the wide reader: the text ends at a U+0000.
  return wordInto(out, text.substr(0, text.find('\0')));
}

}  // namespace Engine
