// The value store: thirteen ordered maps, one per value type, held for the
// whole run. Values are written as one "<p n=... v=... t=... />" line each,
// the types in a fixed order and the names of one type in byte order.
//
// Text values (String, WString) and names are written as well-formed UTF-8
// and escaped once; the XML reader undoes the escaping, so the store takes
// attribute text as it comes. Characters XML cannot carry are handled here:
// tab, line feed and carriage return become character references (they come
// back unchanged), other control characters are left out, and lone
// surrogates or the non-characters U+FFFE/U+FFFF become U+FFFD.
#include <climits>
#include <cstdint>
#include <locale>
#include <set>
#include <sstream>
#include <tuple>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cProfile.h"
#include "Engine/iXML.h"
#include "logic/profile/ProfileFiles.h"

namespace Engine {

namespace {

template <class T>
using ValueMap = std::map<std::string, T>;

// Kept in the store's type order: rendering and clearing walk it front to back.
struct TypedValues {
  ValueMap<float> floats;
  ValueMap<double> doubles;
  ValueMap<int> ints;
  ValueMap<unsigned> uints;
  ValueMap<long> longs;
  ValueMap<unsigned long> ulongs;
  ValueMap<long long> longLongs;
  ValueMap<DXColor> colors;
  ValueMap<bool> bools;
  ValueMap<std::uint16_t> uint16s;
  ValueMap<cVector2> vectors;
  ValueMap<std::string> strings;
  ValueMap<std::wstring> wstrings;
};

TypedValues g_values;

template <class T>
struct Traits;

#define PROFILE_TRAITS(Type, member, text)                   \
  template <>                                                \
  struct Traits<Type> {                                      \
    static ValueMap<Type>& map() { return g_values.member; } \
    static const std::string& name() { return s_name; }      \
    static inline const std::string s_name = text;           \
  };

PROFILE_TRAITS(float, floats, "Float")
PROFILE_TRAITS(double, doubles, "Double")
PROFILE_TRAITS(int, ints, "Int")
PROFILE_TRAITS(unsigned, uints, "UInt")
PROFILE_TRAITS(long, longs, "Long")
PROFILE_TRAITS(unsigned long, ulongs, "ULong")
PROFILE_TRAITS(long long, longLongs, "LongLong")
PROFILE_TRAITS(DXColor, colors, "DXColor")
PROFILE_TRAITS(bool, bools, "Bool")
PROFILE_TRAITS(std::uint16_t, uint16s, "UInt16")
PROFILE_TRAITS(cVector2, vectors, "Vector2")
PROFILE_TRAITS(std::string, strings, "String")
PROFILE_TRAITS(std::wstring, wstrings, "WString")
#undef PROFILE_TRAITS

// Calls f.template operator()<T>() for every type in the store's order.
template <class F>
void forEachType(F&& f) {
  f.template operator()<float>();
  f.template operator()<double>();
  f.template operator()<int>();
  f.template operator()<unsigned>();
  f.template operator()<long>();
  f.template operator()<unsigned long>();
  f.template operator()<long long>();
  f.template operator()<DXColor>();
  f.template operator()<bool>();
  f.template operator()<std::uint16_t>();
  f.template operator()<cVector2>();
  f.template operator()<std::string>();
  f.template operator()<std::wstring>();
}

std::string floatText(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

}  // namespace

// Wide text as attribute text: escaped, well-formed UTF-8 (see the top).
std::string profileFiles::attributeText(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  std::wstring one(1, L'\0');
  for (wchar_t c : text) {
    switch (c) {
      case L'&':
        out += "&amp;";
        continue;
      case L'\'':
        out += "&apos;";
        continue;
      case L'>':
        out += "&gt;";
        continue;
      case L'<':
        out += "&lt;";
        continue;
      case L'"':
        out += "&quot;";
        continue;
      case L'\t':
        out += "&#9;";
        continue;
      case L'\n':
        out += "&#10;";
        continue;
      case L'\r':
        out += "&#13;";
        continue;
      default:
        break;
    }
    const auto code = static_cast<std::uint32_t>(c);
    if (code < 0x20) continue;
    if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF)
      one[0] = wchar_t(0xFFFD);
    else
      one[0] = c;
    wideCharsToUtf8(out, one.data(), 1);
  }
  return out;
}

namespace {

using profileFiles::attributeText;

template <class T>
std::string valueText(const T& value) {
  if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    return floatText(double(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "1" : "0";
  } else if constexpr (std::is_same_v<T, DXColor>) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(value.toARGB()));
    return hex;
  } else if constexpr (std::is_same_v<T, cVector2>) {
    return floatText(value.x) + " " + floatText(value.y);
  } else if constexpr (std::is_same_v<T, std::string>) {
    std::wstring wide;
    utf8ToWide(value, wide);
    return attributeText(wide);
  } else if constexpr (std::is_same_v<T, std::wstring>) {
    return attributeText(value);
  } else {
    return std::to_string(value);
  }
}

template <class T>
T parseValue(const std::string& text) {
  const std::wstring wide = utf8StringToWide(text);
  T value{};
  if constexpr (std::is_same_v<T, float>) {
    parseFloatW(value, wide);
  } else if constexpr (std::is_same_v<T, double>) {
    parseDoubleW(value, wide);
  } else if constexpr (std::is_same_v<T, int>) {
    parseIntW(value, wide);
  } else if constexpr (std::is_same_v<T, unsigned>) {
    parseUIntW(value, wide);
  } else if constexpr (std::is_same_v<T, long>) {
    parseLongW(value, wide);
  } else if constexpr (std::is_same_v<T, unsigned long>) {
    parseULongW(value, wide);
  } else if constexpr (std::is_same_v<T, long long>) {
    parseLongLongW(value, wide);
  } else if constexpr (std::is_same_v<T, DXColor>) {
    parseColorW(value, wide);
  } else if constexpr (std::is_same_v<T, bool>) {
    parseBoolW(value, wide);
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    unsigned short v = 0;
    value = parseUShortW(v, wide);
  } else if constexpr (std::is_same_v<T, cVector2>) {
    parseVector2W(value, wide);
  } else if constexpr (std::is_same_v<T, std::string>) {
    value = text;
  } else {
    value = wide;
  }
  return value;
}

}  // namespace

template <ProfileValueType T>
T cProfile::getValue(const std::string& name) {
  return Traits<T>::map().try_emplace(name).first->second;
}

template <ProfileValueType T>
bool cProfile::hasValue(const std::string& name) {
  return Traits<T>::map().count(name) != 0;
}

template <ProfileValueType T>
std::size_t cProfile::countValues() {
  return Traits<T>::map().size();
}

template <ProfileValueType T>
void cProfile::setValue(const std::string& name, const T& value) {
  Traits<T>::map()[name] = value;
}

template <ProfileValueType T>
void cProfile::clearValues() {
  Traits<T>::map().clear();
}

template <ProfileValueType T>
const std::string& cProfile::getTypeName() {
  return Traits<T>::name();
}

template <ProfileValueType T>
void cProfile::writeEntries(std::ostream& out) {
  for (const auto& [name, value] : Traits<T>::map()) {
    out << "<p n=\"" << attributeText(utf8StringToWide(name)) << "\" v=\"" << valueText(value)
        << "\" t=\"" << Traits<T>::name() << "\" />\n";
  }
}

template <ProfileValueType T>
void cProfile::setFromText(const std::string& name, const std::string& text) {
  setValue<T>(name, parseValue<T>(text));
}

#define PROFILE_INSTANTIATE(Type)                                          \
  template Type cProfile::getValue<Type>(const std::string&);              \
  template bool cProfile::hasValue<Type>(const std::string&);              \
  template std::size_t cProfile::countValues<Type>();                      \
  template void cProfile::setValue<Type>(const std::string&, const Type&); \
  template void cProfile::clearValues<Type>();                             \
  template const std::string& cProfile::getTypeName<Type>();               \
  template void cProfile::writeEntries<Type>(std::ostream&);               \
  template void cProfile::setFromText<Type>(const std::string&, const std::string&);

PROFILE_INSTANTIATE(float)
PROFILE_INSTANTIATE(double)
PROFILE_INSTANTIATE(int)
PROFILE_INSTANTIATE(unsigned)
PROFILE_INSTANTIATE(long)
PROFILE_INSTANTIATE(unsigned long)
PROFILE_INSTANTIATE(long long)
PROFILE_INSTANTIATE(DXColor)
PROFILE_INSTANTIATE(bool)
PROFILE_INSTANTIATE(std::uint16_t)
PROFILE_INSTANTIATE(cVector2)
PROFILE_INSTANTIATE(std::string)
PROFILE_INSTANTIATE(std::wstring)
#undef PROFILE_INSTANTIATE

void cProfile::clearAllValues() {
  forEachType([]<class T>() { clearValues<T>(); });
}

void cProfile::readEntry(const std::string& type, const std::string& name,
                         const std::string& value) {
  bool done = false;
  forEachType([&]<class T>() {
    if (!done && type == Traits<T>::name()) {
      setFromText<T>(name, value);
      done = true;
    }
  });
}

std::string cProfile::renderProps() {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n";
  forEachType([&]<class T>() { writeEntries<T>(out); });
  out << "</props>";
  return out.str();
}

namespace {

// Defined below, with the check of whole files.
bool readsAsItsType(const std::string& type, const std::wstring& value);

// The value the store took from the text, as it will be written back.
std::string storedValueText(const std::string& type, const std::string& name) {
  std::string text;
  forEachType([&]<class T>() {
    if (type == Traits<T>::name()) {
      auto it = Traits<T>::map().find(name);
      if (it != Traits<T>::map().end()) text = valueText(it->second);
    }
  });
  return text;
}

}  // namespace

namespace {

// Whether the store has a type of that name.
bool isKnownType(const std::string& type) {
  bool known = false;
  forEachType([&]<class T>() { known = known || type == Traits<T>::name(); });
  return known;
}

// What is wrong with an entry's type ("has no type", "has the unknown type
// 'x'"), said of the entry as `entry` names it.
std::string typeFault(const std::string& entry, const std::string& type) {
  const std::string subject = entry.front() == '\'' ? "the entry " + entry : entry;
  return type.empty() ? subject + " has no type" : subject + " has the unknown type '" + type + "'";
}

// Walks a profile file's elements with their tag and number among the
// elements of that tag (from 1, in file order).
template <class Visit>
void forEachElement(iXML& root, Visit visit) {
  std::map<std::string, int> numbers;
  const int count = root.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    std::string tag;
    if (!root.getChildAt(i, child, &tag) || !child) break;
    visit(*child, tag, ++numbers[tag]);
  }
}

}  // namespace

void cProfile::readProps(iXML& root, const std::string& file) {
  const char* source = file.empty() ? "(values in memory)" : file.c_str();
  std::set<std::pair<std::string, std::string>> seen;
  forEachElement(root, [&](iXML& child, const std::string& tag, int number) {
    const std::wstring& type = child.getAttribute("t");
    const std::string name = wideToUtf8(child.getAttribute("n"));
    const std::wstring& value = child.getAttribute("v");
    const std::string typeText = wideToUtf8(type);
    const std::string entry = profileFiles::entryText(name, tag, number);
    // The file's records of its owner and its digest are no values of the profile.
    if (profileFiles::isFileRecord(typeText, name)) return;
    // A file holds each value once; a second entry of the same name and type
    // is not ours, and the first one is kept.
    if (!seen.emplace(typeText, name).second) {
      debugPrint("(WW) Profile file '%s' holds the %s value %s again ('%s'); the first one is kept",
                 source, typeText.c_str(), entry.c_str(), wideToUtf8(value).c_str());
      return;
    }
    if (!isKnownType(typeText)) {
      debugPrint("(WW) Profile file '%s': %s; it is left out", source,
                 typeFault(entry, typeText).c_str());
      return;
    }
    // Wide text goes in whole: a WString value is not narrowed and widened.
    if (type == L"WString") {
      setValue<std::wstring>(name, value);
      return;
    }
    readEntry(typeText, name, wideToUtf8(value));
    if (!readsAsItsType(typeText, value))
      debugPrint("(WW) Profile file '%s': the %s value '%s' of %s cannot be read; %s is used",
                 source, typeText.c_str(), wideToUtf8(value).c_str(), entry.c_str(),
                 storedValueText(typeText, name).c_str());
  });
}

namespace {

// True when the text is a value of the type as the store writes it: a whole
// number within the type's range, 0 or 1 for a Bool, eight hex digits for a
// colour. Text values and vectors take any text.
bool readsAsItsType(const std::string& type, const std::wstring& value) {
  if (type == "Float" || type == "Double") {
    double number = 0;
    if (readNumberW(number, value) == eNumberText::kWhole) return true;
    const std::string text = asciiLower(wideToUtf8(value));
    return text == "inf" || text == "-inf" || text == "nan" || text == "-nan";
  }
  if (type == "Int" || type == "UInt" || type == "Long" || type == "ULong" || type == "LongLong" ||
      type == "Bool" || type == "UInt16") {
    long long number = 0;
    if (readNumberW(number, value) != eNumberText::kWhole) {
      // Unsigned 64-bit values above the signed range are plain digits.
      if (type != "ULong") return false;
      const std::string text = wideToUtf8(value);
      if (text.empty() || text.size() > 20 ||
          text.find_first_not_of("0123456789") != std::string::npos)
        return false;
      return text.size() < 20 || text <= "18446744073709551615";
    }
    if (type == "Int") return number >= INT32_MIN && number <= INT32_MAX;
    if (type == "UInt") return number >= 0 && number <= UINT32_MAX;
    if (type == "ULong") return number >= 0;
    if (type == "Bool") return number == 0 || number == 1;
    if (type == "UInt16") return number >= 0 && number <= 65535;
    return true;
  }
  if (type == "DXColor") {
    const std::string text = wideToUtf8(value);
    return text.size() == 8 &&
           text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  }
  return type == "Vector2" || type == "String" || type == "WString";
}

using EntryKey = std::pair<std::string, std::string>;  // type, name

std::set<EntryKey> entryKeys(iXML& root) {
  std::set<EntryKey> keys;
  const int count = root.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!root.getChildAt(i, child, nullptr) || !child) break;
    keys.emplace(wideToUtf8(child->getAttribute("t")), wideToUtf8(child->getAttribute("n")));
  }
  return keys;
}

}  // namespace

std::string profileFiles::damageIn(iXML& root) {
  std::string fault;
  forEachElement(root, [&](iXML& child, const std::string& tag, int number) {
    if (!fault.empty()) return;
    const std::string type = wideToUtf8(child.getAttribute("t"));
    const std::string name = wideToUtf8(child.getAttribute("n"));
    const std::string entry = entryText(name, tag, number);
    if (!isKnownType(type))
      fault = typeFault(entry, type);
    else if (!readsAsItsType(type, child.getAttribute("v")))
      fault = "the " + type + " value '" + wideToUtf8(child.getAttribute("v")) + "' of " + entry +
              " cannot be read";
  });
  if (!fault.empty()) return fault;
  const std::string digest(root.getAttributeUtf8(kDigestAttribute));
  if (!digest.empty() && digest != digestOf(root)) return kDigestMismatch;
  return {};
}

std::vector<std::string> profileFiles::mendUnreadableFrom(iXML& root, iXML& backup) {
  if (!root.getAttributeUtf8(kDigestAttribute).empty() || !root.asXml()) return {};
  std::map<EntryKey, std::wstring> saved;
  forEachElement(backup, [&](iXML& child, const std::string&, int) {
    const std::string type = wideToUtf8(child.getAttribute("t"));
    const std::wstring& value = child.getAttribute("v");
    if (isKnownType(type) && readsAsItsType(type, value))
      saved.emplace(EntryKey(type, wideToUtf8(child.getAttribute("n"))), value);
  });
  // First check that every unreadable value has a readable one to take,
  // then take them: a file is mended whole or not at all.
  std::vector<std::pair<cXML*, const std::wstring*>> mends;
  std::vector<std::string> said;
  bool whole = true;
  forEachElement(root, [&](iXML& child, const std::string& tag, int number) {
    const std::string type = wideToUtf8(child.getAttribute("t"));
    const std::string name = wideToUtf8(child.getAttribute("n"));
    const std::wstring& value = child.getAttribute("v");
    if (!isKnownType(type) || readsAsItsType(type, value)) return;
    const auto found = saved.find(EntryKey(type, name));
    if (name.empty() || found == saved.end() || !child.asXml()) {
      whole = false;
      return;
    }
    mends.emplace_back(child.asXml(), &found->second);
    said.push_back(entryText(name, tag, number) + " ('" + wideToUtf8(value) + "' became '" +
                   wideToUtf8(found->second) + "')");
  });
  if (!whole || mends.empty()) return {};
  for (const auto& [child, value] : mends) child->setAttribute("v", *value);
  return said;
}

std::vector<profileFiles::Entry> profileFiles::entriesLostFrom(iXML& root, iXML& backup) {
  const std::set<EntryKey> kept = entryKeys(root);
  std::vector<Entry> lost;
  const int count = backup.getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!backup.getChildAt(i, child, nullptr) || !child) break;
    Entry entry{wideToUtf8(child->getAttribute("t")), wideToUtf8(child->getAttribute("n")),
                wideToUtf8(child->getAttribute("v"))};
    if (isFileRecord(entry.type, entry.name)) continue;
    if (!kept.count({entry.type, entry.name})) lost.push_back(std::move(entry));
  }
  return lost;
}

void cProfile::dumpValues() {
  debugPrint("(II) Profile: ----------");
  // A log line per line of the document, each with its level.
  std::istringstream lines(renderProps());
  for (std::string line; std::getline(lines, line);) debugPrint("(II) %s", line.c_str());
  debugPrint("(II) ----------");
}

}  // namespace Engine
