// The string-to-value family: every row starts from a sentinel default so a
// row that must not write shows the default untouched.
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <locale>

#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "TestSupport.h"

using namespace Engine;

namespace {

template <class T>
struct Row {
  const wchar_t* text;
  bool writes;
  T expected;
};

// The value starts from the sentinel again for each row, so an earlier result cannot hide a missed
// write. The sentinel should differ from the expected values, or a parser that writes nothing
// would pass. Rows with writes set to false ignore expected, which is then just filler.
template <class T, class Fn>
void checkRows(const std::vector<Row<T>>& rows, Fn parse, T sentinel) {
  for (const auto& row : rows) {
    T value = sentinel;
    parse(value, std::wstring(row.text));
    if (row.writes) {
      EXPECT_EQ(value, row.expected)
          << "text '" << std::wstring(row.text).size()
          << "' chars: " << testing::PrintToString(std::wstring(row.text));
    } else {
      EXPECT_EQ(value, sentinel) << "should keep default for "
                                 << testing::PrintToString(std::wstring(row.text));
    }
  }
}

// Numbers with a comma as the decimal point and '.' as the thousands separator,
// as German users have them.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};
struct CommaDecimalW : std::numpunct<wchar_t> {
  wchar_t do_decimal_point() const override { return L','; }
  wchar_t do_thousands_sep() const override { return L'.'; }
  std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(ValueParsing, IntRows) {
  // Reading skips leading white space and stops at the first character that cannot continue the
  // number: 0x10 gives 0 because the x ends it. A value outside the int range is refused whole
  // instead of being wrapped or clamped, so 2147483648 leaves the default.
  checkRows<int>(
      {{L"", false, 0},
       {L"abc", false, 0},
       {L"99999999999", false, 0},
       {L"4294967296", false, 0},
       {L"2147483648", false, 0},
       {L"-2147483648", true, -2147483647 - 1},
       {L"2147483647", true, 2147483647},
       {L"  42abc", true, 42},
       {L"0x10", true, 0},
       {L"5em", true, 5},
       {L"12px", true, 12},
       {L"1,5", true, 1},
       {L"+7", true, 7},
       {L"-", false, 0},
       {L"x1", false, 0},
       {L"\t\n 9", true, 9},
       {L"\x0663", false, 0}},  // an Arabic-Indic digit is no digit here
      [](int& v, const std::wstring& t) { parseIntW(v, t); }, -77);
}

TEST(ValueParsing, UnsignedRows) {
  // A minus sign negates modulo 2 to the 32nd: -4294967295 becomes 4294967296 - 4294967295 = 1.
  // The digits themselves must fit, so 4294967296 is refused.
  checkRows<unsigned>(
      {{L"-1", true, 4294967295u},
       {L"4294967295", true, 4294967295u},
       {L"4294967296", false, 0},
       {L"-4294967295", true, 1u},
       {L"7", true, 7u}},
      [](unsigned& v, const std::wstring& t) { parseUIntW(v, t); }, 123u);
  checkRows<unsigned short>(
      {{L"70000", false, 0}, {L"65535", true, 65535}, {L"-1", true, 65535}, {L"", false, 0}},
      [](unsigned short& v, const std::wstring& t) { parseUShortW(v, t); }, (unsigned short)9);
}

// Long and ULong values are written whole by the profile store, so they read
// back whole; texts of the old 32-bit range read as they always did.
TEST(ValueParsing, LongRowsReadTheWholeRange) {
  // These rows need a 64-bit long. The lowest value is spelled as a subtraction because
  // 9223372036854775808 is too large for a signed literal, and the minus would apply only
  // afterwards.
  checkRows<long>(
      {{L"2147483647", true, 2147483647L},
       {L"2147483648", true, 2147483648L},
       {L"-2147483649", true, -2147483649L},
       {L"9223372036854775807", true, 9223372036854775807L},
       {L"9223372036854775808", false, 0},
       {L"-9223372036854775808", true, (-9223372036854775807L - 1)}},
      [](long& v, const std::wstring& t) { parseLongW(v, t); }, 5L);
  checkRows<long long>(
      {{L"9223372036854775807", true, 9223372036854775807LL},
       {L"9223372036854775808", false, 0},
       {L"-9223372036854775808", true, (-9223372036854775807LL - 1)},
       {L"4294967296", true, 4294967296LL}},
      [](long long& v, const std::wstring& t) { parseLongLongW(v, t); }, 5LL);
}

TEST(ValueParsing, ULongHexOnlyWithLowerCasePrefixAtStart) {
  // The prefix counts only as the very first two characters and in lower case; otherwise decimal
  // reading takes the 0 and stops at the x. Positive values use all 64 bits, but a minus sign
  // works in 32: -1 gives 4294967295 and -4294967296 is refused.
  checkRows<unsigned long>(
      {{L"0x1F", true, 31ul},
       {L"0xFF", true, 255ul},
       {L"0xff", true, 255ul},
       {L"0X1F", true, 0ul},
       {L" 0xFF", true, 0ul},
       {L"0x", false, 0},
       {L"0xFFFFFFFF", true, 4294967295ul},
       {L"0x100000000", true, 4294967296ul},
       {L"0xFFFFFFFFFFFFFFFF", true, 18446744073709551615ul},
       {L"0x10000000000000000", false, 0},
       {L"4294967295", true, 4294967295ul},
       {L"4294967296", true, 4294967296ul},
       {L"18446744073709551615", true, 18446744073709551615ul},
       {L"18446744073709551616", false, 0},
       {L"-1", true, 4294967295ul},
       {L"-4294967295", true, 1ul},
       {L"-4294967296", false, 0}},
      [](unsigned long& v, const std::wstring& t) { parseULongW(v, t); }, 77ul);
  unsigned long narrow = 77;
  EXPECT_EQ(parseULong(narrow, "zz"), 77ul);
  EXPECT_EQ(parseULong(narrow, "0x10"), 16ul);
}

TEST(ValueParsing, FloatRows) {
  // An e after the digits must lead to a complete exponent, or nothing is written: 5em is refused
  // here though the integer reader takes 5 from it. Infinity is accepted by name but nan is not,
  // and a number too large for the type is refused rather than turned into infinity.
  checkRows<float>(
      {{L"2.5e2", true, 250.0f},
       {L"-0.25", true, -0.25f},
       {L"1,5", true, 1.0f},
       {L"3.5 m", true, 3.5f},
       {L".5", true, 0.5f},
       {L"5.", true, 5.0f},
       {L"1e", false, 0},
       {L"2e+", false, 0},
       {L"5em", false, 0},
       {L".", false, 0},
       {L"-", false, 0},
       {L"inf", true, std::numeric_limits<float>::infinity()},
       {L"-inf", true, -std::numeric_limits<float>::infinity()},
       {L"+Infinity", true, std::numeric_limits<float>::infinity()},
       {L"in", false, 0},
       {L"nan", false, 0},
       {L"1e40", false, 0},
       {L"1E3", true, 1000.0f},
       {L"0.1", true, 0.1f},
       {L"", false, 0}},
      [](float& v, const std::wstring& t) { parseFloatW(v, t); }, -9.0f);
  checkRows<double>(
      {{L"0.1", true, 0.1},
       {L"1e308", true, 1e308},
       {L"1e309", false, 0},
       {L"-inf", true, -std::numeric_limits<double>::infinity()}},
      [](double& v, const std::wstring& t) { parseDoubleW(v, t); }, -9.0);
}

TEST(ValueParsing, BoolReadsIntegers) {
  checkRows<bool>(
      {{L"true", false, false},
       {L"false", false, false},
       {L"0", true, false},
       {L"7", true, true},
       {L"-1", true, true},
       {L"", false, false}},
      [](bool& v, const std::wstring& t) { parseBoolW(v, t); }, true);
  // Starting from false shows that 2 really writes true; in the rows above the sentinel was
  // already true.
  bool b = false;
  EXPECT_FALSE(parseBool(b, "true"));
  EXPECT_TRUE(parseBool(b, "2"));
}

TEST(ValueParsing, ColourLengthRules) {
  struct C {
    const wchar_t* text;
    bool writes;
    float r, g, b, a;
  };
  const float keep = 0.25f;
  // The text is read as one hexadecimal number, and its length, prefix included, decides whether
  // alpha is written: 8 characters set it, while the texts of 6 and 3 leave it. F00 is the number
  // 0x000F00, so it gives a green of 15 rather than a shorthand red. A leading # or a value beyond
  // 32 bits writes nothing.
  const C rows[] = {
      {L"FF0000", true, 1, 0, 0, keep},
      {L"80FF0000", true, 1, 0, 0, 128 * DXColor::kByteScale},
      {L"0x00FF00", true, 0, 1, 0, 0},  // 8 characters: AARRGGBB with alpha 0
      {L"F00", true, 0, 15 * DXColor::kByteScale, 0, keep},
      {L"zz", false, 0, 0, 0, 0},
      {L"#FF0000", false, 0, 0, 0, 0},
      {L"", false, 0, 0, 0, 0},
      {L"1FFFFFFFF", false, 0, 0, 0, 0},
  };
  for (const C& row : rows) {
    DXColor c(0.5f, 0.5f, 0.5f, keep);
    parseColorW(c, row.text);
    if (!row.writes) {
      EXPECT_EQ(c, DXColor(0.5f, 0.5f, 0.5f, keep))
          << testing::PrintToString(std::wstring(row.text));
    } else {
      EXPECT_EQ(c, DXColor(row.r, row.g, row.b, row.a))
          << testing::PrintToString(std::wstring(row.text));
    }
  }
}

TEST(ValueParsing, CompoundSeparatorsAndPartialReads) {
  struct V {
    const wchar_t* text;
    float x, y;
  };
  // Exactly one character is skipped between numbers, and it may be a letter or a space. In "3 ,4"
  // the space is that character, so the second number would begin at the comma and fails. In "3e4"
  // the e belongs to the first number, which becomes 30000 and leaves nothing for y.
  const V rows[] = {{L"3,4", 3, 4},   {L"3 4", 3, 4},     {L"3x4", 3, 4},      {L"3, 4", 3, 4},
                    {L"3 ,4", 3, -1}, {L"5", 5, -1},      {L"3e4", 30000, -1}, {L"", -1, -1},
                    {L"a,4", -1, -1}, {L"1;2.5", 1, 2.5f}};
  for (const V& row : rows) {
    cVector2 v(-1, -1);
    parseVector2W(v, row.text);
    EXPECT_EQ(v.x, row.x) << testing::PrintToString(std::wstring(row.text));
    EXPECT_EQ(v.y, row.y) << testing::PrintToString(std::wstring(row.text));
  }

  cRect r;
  r.isEmpty = true;
  parseRectW(r, L"0 0 64 32");
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 64);
  EXPECT_EQ(r.bottom, 32);
  // Parsing fills the four edges only and leaves the empty flag as it was, so a caller that relies
  // on the flag has to set it.
  EXPECT_TRUE(r.isEmpty);

  cRect partial;
  partial.right = 9;
  partial.bottom = 9;
  // Reading stops at the first part that fails: the 4 is never reached and bottom keeps its 9.
  parseRect(partial, "1,2,x,4");
  EXPECT_EQ(partial.left, 1);
  EXPECT_EQ(partial.top, 2);
  EXPECT_EQ(partial.right, 9);
  EXPECT_EQ(partial.bottom, 9);

  cPoint p{7, 7};
  parsePointW(p, L"10x-20");
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, -20);
  parsePointW(p, L"1.5,3");  // '.' ends the first integer and is taken as the separator
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 5);

  cFloat3 v3{9, 9, 9};
  parseVector3W(v3, L"1 2");
  EXPECT_EQ(v3.x, 1);
  EXPECT_EQ(v3.y, 2);
  EXPECT_EQ(v3.z, 9);
}

TEST(ValueParsing, StringTakesFirstWord) {
  std::string s = "keep";
  // Leading white space is skipped and the word ends at the next one. Blank text leaves the target
  // alone. The wide input comes out as UTF-8, so an accented letter takes two bytes.
  EXPECT_EQ(parseStringW(s, L"  hello world "), "hello");
  s = "keep";
  EXPECT_EQ(parseStringW(s, L"   "), "keep");
  EXPECT_EQ(parseStringW(s, L""), "keep");
  EXPECT_EQ(parseStringW(s, L"caf\u00e9 au lait"), "caf\xc3\xa9");
}

// Reading must not follow the process or the C++ global locale: the game's
// entry point sets the locale from the user's environment. Where no German C
// locale is installed, one is compiled into a temporary folder when the
// system has the tools for it.
TEST(ValueParsing, IgnoresTheUserLocale) {
  test::TempDir dir;
  // With a null argument setlocale only reports the current setting. The name is copied because
  // later setlocale calls may overwrite the returned buffer.
  const std::string previousC = std::setlocale(LC_ALL, nullptr);
  const char* previousPath = std::getenv("LOCPATH");
  // The value is copied before setenv can change the environment; previousPath is later used only
  // to tell an unset variable from an empty one.
  const std::string savedPath = previousPath ? previousPath : "";
  bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  if (!german && std::system("command -v localedef >/dev/null 2>&1") == 0) {
    const std::string target = (dir.path() / "de_DE.UTF-8").string();
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    // localedef can report failure for mere warnings after it has written its output, so the
    // presence of the file counts too.
    if (std::system(command.c_str()) == 0 || std::filesystem::exists(target + "/LC_NUMERIC")) {
      setenv("LOCPATH", dir.path().c_str(), 1);
      german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
  }
  if (german) {
    EXPECT_EQ(std::localeconv()->decimal_point, std::string(","));
  }
  const std::locale previous = std::locale::global(
      std::locale(std::locale(std::locale::classic(), new CommaDecimal), new CommaDecimalW));

  // These values are gathered while the comma locales are active and compared only after both are
  // restored. If grouping were honoured, "1.000" would read as 1000; it must stop at the point and
  // give 1.
  float f = 0;
  parseFloatW(f, L"1.5");
  double d = 0;
  parseDouble(d, "2.25e1");
  cVector2 v;
  parseVector2W(v, L"0.5,1.5");
  int i = 0;
  parseIntW(i, L"1.000");
  float comma = 7;
  parseFloatW(comma, L"1,5");

  // The C++ locale goes back first: if it has a name, setting it also sets the C locale, and the
  // saved C name must have the last word.
  std::locale::global(previous);
  std::setlocale(LC_ALL, previousC.c_str());
  if (previousPath) {
    setenv("LOCPATH", savedPath.c_str(), 1);
  } else {
    unsetenv("LOCPATH");
  }
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, 22.5);
  EXPECT_EQ(v.x, 0.5f);
  EXPECT_EQ(v.y, 1.5f);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(comma, 1.0f);
  if (!german) std::cout << "(no comma-decimal C locale available; checked the C++ locale only)\n";
}

TEST(ValueParsing, NarrowAndWideFormsAgree) {
  // UTF-8 texts; the wide form is the same text decoded.
  const char* texts[] = {"12", "-3", "  8x", "1e5", "2.5", "abc", "", "0x1f", "70000", "-1",
                         "FF0000", "80FF0000", "FF000\xc3\xa9", "FF00\xc3\xa9\xc3\xa9",
                         " caf\xc3\xa9 au lait", "1 2 3 4",
                         // Separators of more than one byte in UTF-8.
                         "1\xc3\x97"
                         "2\xc3\x97"
                         "3\xe2\x80\xa6"
                         "4"};
  // Two texts try the colour length rule: one has 7 bytes and the other 8, but both have 6
  // characters, and the narrow form must count as the wide one does. The last text has separators
  // of two and three bytes, which must be skipped whole. Its literal is split because a digit
  // directly after a hex escape would be taken into that escape.
  for (const char* t : texts) {
    const std::wstring w = utf8StringToWide(t);
    int a = 11, b = 11;
    EXPECT_EQ(parseInt(a, t), parseIntW(b, w)) << t;
    float fa = 11, fb = 11;
    EXPECT_EQ(parseFloat(fa, t), parseFloatW(fb, w)) << t;
    unsigned long ua = 11, ub = 11;
    EXPECT_EQ(parseULong(ua, t), parseULongW(ub, w)) << t;
    unsigned short sa = 11, sb = 11;
    EXPECT_EQ(parseUShort(sa, t), parseUShortW(sb, w)) << t;
    DXColor ca(0.5f, 0.5f, 0.5f, 0.25f), cb = ca;
    EXPECT_EQ(parseColor(ca, t), parseColorW(cb, w)) << t;
    std::string wa = "keep", wb = "keep";
    EXPECT_EQ(parseString(wa, t), parseStringW(wb, w)) << t;
    cRect ra, rb;
    parseRect(ra, t);
    parseRectW(rb, w);
    EXPECT_TRUE(ra.left == rb.left && ra.top == rb.top && ra.right == rb.right &&
                ra.bottom == rb.bottom)
        << t;
    cPoint pa, pb;
    parsePoint(pa, t);
    parsePointW(pb, w);
    EXPECT_TRUE(pa.x == pb.x && pa.y == pb.y) << t;
  }
}

// Short decimals are converted without the C library; they must come out as
// the correctly rounded value all the same (compared with std::from_chars),
// in float and in double, near the limits of the shortcut and beyond them.
TEST(ValueParsing, DecimalsAreCorrectlyRounded) {
  // Several texts sit at the limits of the formats: 16777217 is 2 to the 24th plus 1, the first
  // whole number a float cannot hold, and 9007199254740993 is the same for a double at the 53rd
  // power. 1e10 and 1e22 are the largest powers of ten that float and double hold exactly, and
  // 1e11 and 1e23 lie just past them.
  std::vector<std::string> texts = {"0.1",
                                    "0.2",
                                    "0.3",
                                    "1.1",
                                    "3.4028235e38",
                                    "1.17549435e-38",
                                    "16777217",
                                    "16777216.5",
                                    "9999999",
                                    "99999999",
                                    "0.0000001",
                                    "1e-10",
                                    "1e10",
                                    "1e11",
                                    "1234567e10",
                                    "1234567e-10",
                                    "-0",
                                    "-0.0e5",
                                    "0.000e-999",
                                    "7e+007",
                                    "1.00000000",
                                    "0.125",
                                    "2.5e-3",
                                    "8388609.5",
                                    "123456789012345678",
                                    "4.9e-324",
                                    "2.2250738585072014e-308",
                                    "1e22",
                                    "1e23",
                                    "9007199254740993"};
  // Every digit count and decimal point position up to 9 digits, with and
  // without exponents, from a fixed pseudo-random walk.
  std::uint64_t seed = 12345;
  // The multiplication wraps modulo 2 to the 64th, which is defined for unsigned types. The shift
  // keeps the top 31 bits, because the low bits of such a generator repeat after short periods.
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return seed >> 33;
  };
  for (int n = 0; n < 4000; ++n) {
    const int digits = 1 + int(next() % 9);
    std::string t = next() % 4 == 0 ? "-" : "";
    const int point = int(next() % std::uint64_t(digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point && d > 0) t += '.';
      t += char('0' + next() % 10);
    }
    if (next() % 2) t += "e" + std::to_string(int(next() % 31) - 15);
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    float expectedF = 0;
    double expectedD = 0;
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    const auto rf = std::from_chars(begin, t.data() + t.size(), expectedF);
    const auto rd = std::from_chars(begin, t.data() + t.size(), expectedD);
    float f = -9;
    double d = -9;
    parseFloat(f, t);
    parseDouble(d, t);
    // A text outside the range of the type has no reference value and is not compared, such as
    // 4.9e-324 read as a float.
    if (rf.ec == std::errc()) {
      // Comparing bytes also tells -0 from 0, which == treats as equal.
      EXPECT_EQ(std::memcmp(&f, &expectedF, sizeof f), 0) << t << ": " << f << " vs " << expectedF;
    }
    if (rd.ec == std::errc()) {
      EXPECT_EQ(std::memcmp(&d, &expectedD, sizeof d), 0) << t << ": " << d << " vs " << expectedD;
    }
  }
}

// The checked readers write exactly what the parse functions write and tell
// the readers that report bad data whether text was left after the number.
TEST(ValueParsing, CheckedReadsTellTextAfterTheNumber) {
  constexpr eNumberText kNone = eNumberText::kNoNumber, kWhole = eNumberText::kWhole,
                        kAfter = eNumberText::kTextAfter;
  struct Case {
    const char* text;
    eNumberText asInt;
    eNumberText asFloat;
  };
  // White space after the number does not count as text, but the 2 in "1 2" does. The type matters
  // as well: 3e9 is the integer 3 followed by text but a whole float, and 99e99 is 99 followed by
  // text but too large for a float.
  const Case cases[] = {
      {"12", kWhole, kWhole},   {"  12 \t", kWhole, kWhole},    {"3e9", kAfter, kWhole},
      {"99e99", kAfter, kNone}, {"5em", kAfter, kNone},         {"2.5", kAfter, kWhole},
      {"12px", kAfter, kAfter}, {"1 2", kAfter, kAfter},        {"1,5", kAfter, kAfter},
      {"", kNone, kNone},       {"  ", kNone, kNone},           {"abc", kNone, kNone},
      {"-", kNone, kNone},      {"99999999999", kNone, kWhole}, {"inf", kNone, kWhole},
      {"-7", kWhole, kWhole},   {".5", kNone, kWhole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::wstring w = utf8StringToWide(c.text);
    // All three start at 11, so a reader that finds no number must leave that value, just as the
    // parse function does.
    int parsed = 11, checked = 11, checkedW = 11;
    parseInt(parsed, c.text);
    EXPECT_EQ(readNumber(checked, c.text), c.asInt);
    EXPECT_EQ(readNumberW(checkedW, w), c.asInt);
    EXPECT_EQ(checked, parsed);
    EXPECT_EQ(checkedW, parsed);
    float parsedF = 11, checkedF = 11, checkedFW = 11;
    parseFloat(parsedF, c.text);
    EXPECT_EQ(readNumber(checkedF, c.text), c.asFloat);
    EXPECT_EQ(readNumberW(checkedFW, w), c.asFloat);
    EXPECT_EQ(checkedF, parsedF);
    EXPECT_EQ(checkedFW, parsedF);
    // The other types follow the same rule.
    unsigned u = 11, uParsed = 11;
    long long ll = 11, llParsed = 11;
    double d = 11, dParsed = 11;
    parseUInt(uParsed, c.text);
    parseLongLong(llParsed, c.text);
    parseDouble(dParsed, c.text);
    readNumberW(u, w);
    readNumberW(ll, w);
    readNumber(d, c.text);
    EXPECT_EQ(u, uParsed);
    EXPECT_EQ(ll, llParsed);
    EXPECT_EQ(d, dParsed);
  }
}
