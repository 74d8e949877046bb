// The group table shared by the constants and the settings: group name ->
// value name -> value text, both keyed byte by byte (case-sensitive), and the
// text forms in which their getters read and their defaults and setters write.
#pragma once

#include <map>
#include <string>

#include "Engine/ValueParsing.h"

struct DXColor;

namespace Engine::config {

using ValueTable = std::map<std::string, std::wstring>;
using GroupTable = std::map<std::string, ValueTable>;

// Adds every attribute of every child element of the named document's root to
// the table (later elements win). A missing document adds nothing; a broken
// one adds what was read before the error and makes the result false. The one
// place that fetches configuration documents.
bool loadDocument(const std::string& fileName, GroupTable& table);
// Adds the pairs of the translation document: for each child of the root, its
// child "text" -> its child "translation" (missing children read as empty).
void loadTranslations(const std::string& fileName,
                      std::map<std::wstring, std::wstring>& translations);

// The stored text, or null.
const std::wstring* findValue(const GroupTable& table, const std::string& group,
                              const std::string& name);

// Readers: the output changes only when the text yields a value of the type
// (leading blanks skipped, 32-bit ranges, booleans only 0 or 1; a vector
// takes the components read before one that cannot be). The result says
// whether the text was a whole value (for a vector: all three components)
// and whether text followed it, which the reading ignored.
eNumberText readValue(const std::wstring& text, int* out);
eNumberText readValue(const std::wstring& text, unsigned int* out);
eNumberText readValue(const std::wstring& text, long* out);
eNumberText readValue(const std::wstring& text, unsigned long* out);
eNumberText readValue(const std::wstring& text, float* out);
eNumberText readValue(const std::wstring& text, bool* out);
eNumberText readValue(const std::wstring& text, DXColor* out);
eNumberText readVector3(const std::wstring& text, float& x, float& y, float& z);

// Writers (the same in every locale): decimal integers, "1"/"0", floats with
// six significant digits and "." as the decimal mark (an
// exponent of three digits below 1e-4 and from 1e6 up), colours as "0x" and
// the packed ARGB value in lower-case hexadecimal.
std::wstring formatValue(int v);
std::wstring formatValue(unsigned int v);
std::wstring formatValue(long v);
std::wstring formatValue(unsigned long v);
std::wstring formatValue(float v);
std::wstring formatValue(bool v);
std::wstring formatValue(const DXColor& v);

}  // namespace Engine::config
