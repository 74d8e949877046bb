// Text to value: the one family every configuration reader uses.
//
// The contract: a conversion writes its output only when the text yields a
// value, so a reader sets its default first and a missing, empty or
// unreadable text keeps it. Reading never depends on the process locale
// ('.' is the decimal point, no digit grouping). Leading blanks are skipped and
// whatever follows the number is ignored ("12px" is 12), but for float and
// double an 'e' right after the digits must start a valid exponent ("1e" and
// "5em" read nothing); "inf" and "-inf" (what a stream writes for an
// infinite value) read as infinities, while a number too large for the type
// reads nothing. Integers outside the type's range read nothing; the unsigned
// types take "-n" as its two's complement. int and unsigned have 32-bit
// ranges; long, unsigned long and long long read their whole 64-bit range,
// so every value the profile store writes reads back (unsigned long keeps the
// 32-bit two's complement of "-n", as texts written before were read).
//
// Compound values read a number, then exactly one separator character of any
// kind (not skipping blanks), then the next number; the first component that
// cannot be read and all after it keep their values.
#pragma once

#include <string>
#include <string_view>

#include "Engine/DXColor.h"
#include "Engine/cRect.h"
#include "Engine/cVector2.h"

namespace Engine {

// Two ints (positions, sizes and offsets in layouts).
struct cPoint {
  int x = 0;
  int y = 0;
};

// Three floats x, y, z.
struct cFloat3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Narrow text: UTF-8 (an XML attribute's getAttributeUtf8, a std::string).
unsigned short& parseUShort(unsigned short& out, std::string_view text);
int& parseInt(int& out, std::string_view text);
unsigned& parseUInt(unsigned& out, std::string_view text);
long& parseLong(long& out, std::string_view text);
// "0x" (lower-case x) at the very start selects hexadecimal.
unsigned long& parseULong(unsigned long& out, std::string_view text);
long long& parseLongLong(long long& out, std::string_view text);
float& parseFloat(float& out, std::string_view text);
double& parseDouble(double& out, std::string_view text);
// An integer; non-zero is true. Words such as "true" read nothing.
bool& parseBool(bool& out, std::string_view text);
cPoint& parsePoint(cPoint& out, std::string_view text);
cVector2& parseVector2(cVector2& out, std::string_view text);
cFloat3& parseVector3(cFloat3& out, std::string_view text);
// left, top, right, bottom; `isEmpty` is not touched.
cRect& parseRect(cRect& out, std::string_view text);
// As parseColorW and parseStringW (lengths count characters, not bytes).
DXColor& parseColor(DXColor& out, std::string_view text);
std::string& parseString(std::string& out, std::string_view text);

unsigned short& parseUShortW(unsigned short& out, const std::wstring& text);
int& parseIntW(int& out, const std::wstring& text);
unsigned& parseUIntW(unsigned& out, const std::wstring& text);
long& parseLongW(long& out, const std::wstring& text);
unsigned long& parseULongW(unsigned long& out, const std::wstring& text);
long long& parseLongLongW(long long& out, const std::wstring& text);
float& parseFloatW(float& out, const std::wstring& text);
double& parseDoubleW(double& out, const std::wstring& text);
bool& parseBoolW(bool& out, const std::wstring& text);
cPoint& parsePointW(cPoint& out, const std::wstring& text);
cVector2& parseVector2W(cVector2& out, const std::wstring& text);
cFloat3& parseVector3W(cFloat3& out, const std::wstring& text);
cRect& parseRectW(cRect& out, const std::wstring& text);
// Hexadecimal (optional "0x"/"0X"): a text of 7 or more characters is
// AARRGGBB, a shorter one RRGGBB with alpha kept. No '#' prefix.
DXColor& parseColorW(DXColor& out, const std::wstring& text);
// The first blank-delimited word, as UTF-8.
std::string& parseStringW(std::string& out, const std::wstring& text);

// What a text held when it was read as one number.
enum class eNumberText {
  kNoNumber,   // no number (or one out of the type's range): the output kept its value
  kWhole,      // a number, with nothing but blanks after it
  kTextAfter,  // a number followed by more text, which the reading ignored
};

// Read as the parse function of the same type does: the output is written
// exactly when that function writes it, with the same value. The result tells
// a reader that reports bad data whether the text was a number and whether
// text was left after it ("3e9" as an int is 3 with "e9" left; "12 " is whole).
eNumberText readNumber(int& out, std::string_view text);
eNumberText readNumber(unsigned& out, std::string_view text);
eNumberText readNumber(long long& out, std::string_view text);
eNumberText readNumber(float& out, std::string_view text);
eNumberText readNumber(double& out, std::string_view text);
eNumberText readNumberW(int& out, const std::wstring& text);
eNumberText readNumberW(unsigned& out, const std::wstring& text);
eNumberText readNumberW(long long& out, const std::wstring& text);
eNumberText readNumberW(float& out, const std::wstring& text);
eNumberText readNumberW(double& out, const std::wstring& text);
eNumberText readNumberW(long& out, const std::wstring& text);
// As parseULongW: "0x" (lower-case x) at the very start selects hexadecimal.
eNumberText readNumberW(unsigned long& out, const std::wstring& text);
// As parseVector3W, but all or nothing: the output is written only when all
// three components read; kTextAfter when more than blanks follows the third.
eNumberText readVector3W(cFloat3& out, const std::wstring& text);
// As parseColorW; kTextAfter when more than blanks follows the hex digits.
eNumberText readColorW(DXColor& out, const std::wstring& text);

// Reads a hexadecimal 32-bit number as the colour readers do (leading blanks,
// optional "0x"/"0X"); false when there is none.
bool readHexColorValue(const std::wstring& text, unsigned& value);
bool readHexColorValue(std::string_view text, unsigned& value);

}  // namespace Engine
