/*
 * Keeps the user's settings as text in a group table, converts them on each get and set, and
 * writes the whole table back as one XML document. The constructor loads the table and notes
 * whether the file read whole. Number, colour and vector getters check the text they find and
 * replace one they refuse, setters store formatted text unchecked, and save() writes the result.
 * Getters also add absent names, so merely reading a setting can change what the next save writes.
 */
#include "config/cSettings.h"

#include <cstdio>
#include <exception>
#include <sstream>
#include <type_traits>
#include <vector>

#include "Engine/DXColor.h"
#include "Engine/FileSeam.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Platform/device/gfxLimits.h"

namespace Engine {

namespace {

std::wstring widenAscii(const std::string& s) { return utf8StringToWide(s); }

// The values of this table whose numbers have a range: the window's size
// (what the graphics device can draw) and the main menu's measured
// performance class (-1 before it is measured), where a value outside is
// refused like a text that is no number, and the volumes, which are brought
// to the nearer end as the sound manager always did.
constexpr cSettings::SettingRange kSettingRanges[] = {
    {"graphics", "width", 1, pf::gfx::kMaxBackBufferSize, false},
    {"graphics", "height", 1, pf::gfx::kMaxBackBufferSize, false},
    {"device", "performance", -1, 2, false},
    {"Sound", "Sound", 0, 1, true},
    {"Sound", "Music", 0, 1, true},
};

// Attribute values are escaped so that every text reads back as it was set.
// A reader turns a tab, line feed or carriage return written as itself into
// a space, so those go as character references.
std::wstring escaped(const std::wstring& value) {
  // The general escaping has to come first. Run after the loop, it would escape the ampersand of a
  // fresh "&#9;", and a tab would read back as those four characters.
  std::string out;
  escapeXml(out, wideToUtf8(value));
  std::wstring wide;
  for (wchar_t c : utf8StringToWide(out)) {
    if (c == L'\t')
      wide += L"&#9;";
    else if (c == L'\n')
      wide += L"&#10;";
    else if (c == L'\r')
      wide += L"&#13;";
    else
      wide += c;
  }
  return wide;
}

std::wstring formatVector3(float x, float y, float z) {
  return config::formatValue(x) + L" " + config::formatValue(y) + L" " + config::formatValue(z);
}

}  // namespace

// Both names must match exactly, case included: "Sound"/"Music" has a range, "sound"/"Music" has
// none. The result points into the constant table, so it never expires.
const cSettings::SettingRange* cSettings::findRange(const std::string& group,
                                                    const std::string& name) {
  for (const SettingRange& range : kSettingRanges)
    if (group == range.group && name == range.name) return &range;
  return nullptr;
}

cSettings::cSettings(const std::string& fileName) : m_fileName(fileName) {
  m_brokenFile = !config::loadDocument(fileName, m_groups);
}

cSettings::~cSettings() {
  // save() throws when it cannot write, and an exception leaving a destructor would end the
  // program.
  try {
    save();
  } catch (const std::exception& e) {
    debugPrint("(EE) Settings '%s' not saved: %s", m_fileName.c_str(), e.what());
  } catch (...) {
    debugPrint("(EE) Settings '%s' not saved.", m_fileName.c_str());
  }
}

const std::wstring* cSettings::getText(const std::string& group, const std::string& name) {
  if (const std::wstring* text = config::findValue(m_groups, group, name)) return text;
  // Creates the entry with an empty text. Later calls therefore return a pointer to that text
  // instead of null, and the next save writes it as an empty attribute.
  m_groups[group][name];
  return nullptr;
}

// The result says whether the name was in the table, not whether its text was good: a refused text
// also gives true. *out must hold the caller's fallback on entry, because a refusal leaves it
// there and stores its text.
template <class T>
bool cSettings::getNumber(const std::string& group, const std::string& name, T* out) {
  const std::wstring* text = getText(group, name);
  if (!text) return false;
  if (text->empty()) return true;  // read before and never set: the caller's value stands
  T value = T(0);
  const eNumberText read = config::readValue(*text, &value);
  const SettingRange* range = findRange(group, name);
  const bool inRange =
      !range || (double(value) >= range->low && double(value) <= range->high);
  if (read == eNumberText::kWhole && inRange) {
    *out = value;
    return true;
  }
  char fault[64] = "is not a number";
  // Tested before the range, because an unreadable text may leave value at 0, which for a width
  // would be reported as outside the range.
  if (read == eNumberText::kNoNumber) {
    if (std::is_same_v<T, bool>) std::snprintf(fault, sizeof fault, "is not 0 or 1");
  } else if (!inRange) {
    // Comes before the check for trailing text, so "0px" for a width is refused here and not used
    // as 0. A clamped volume of "3" becomes 1; without clamp *out stays as the caller had it.
    std::snprintf(fault, sizeof fault, "is outside %g..%g", range->low, range->high);
    if (range->clamp) *out = T(double(value) < range->low ? range->low : range->high);
  } else {
    std::snprintf(fault, sizeof fault, "has text after its number");
    *out = value;
  }
  // Has to follow the branches above, since the text logged and stored is that of the final *out.
  refuse(group, name, *text, fault, config::formatValue(*out));
  return true;
}

// The callers pass as text the very table entry that the last statement overwrites, so the log
// line has to be written first.
void cSettings::refuse(const std::string& group, const std::string& name, const std::wstring& text,
                       const char* fault, const std::wstring& used) {
  debugPrint("(WW) Settings '%s': %s/%s '%s' %s; %s is used.", m_fileName.c_str(), group.c_str(),
             name.c_str(), logExcerpt(text).c_str(), fault, wideToUtf8(used).c_str());
  // The refused text is not kept: the next save stores what is used.
  m_groups[group][name] = used;
}

bool cSettings::getColor(const std::string& g, const std::string& n, DXColor* out) {
  const std::wstring* text = getText(g, n);
  if (!text) return false;
  if (text->empty()) return true;
  // Reading goes into a copy, so that whatever a faulty text yields, *out still holds the caller's
  // colour for refuse() to store.
  DXColor value = *out;
  if (config::readValue(*text, &value) == eNumberText::kWhole) {
    *out = value;
    return true;
  }
  refuse(g, n, *text, "is not a colour", config::formatValue(*out));
  return true;
}
bool cSettings::getWString(const std::string& g, const std::string& n, std::wstring* out) {
  const std::wstring* text = getText(g, n);
  // An empty text gets no special treatment here, unlike in getNumber(). After a first miss left
  // *out alone and returned false, a second call sets it to empty and returns true.
  if (text) *out = *text;
  return text != nullptr;
}
bool cSettings::getString(const std::string& g, const std::string& n, std::string* out) {
  const std::wstring* text = getText(g, n);
  if (text) *out = wideToUtf8(*text);
  return text != nullptr;
}
bool cSettings::getVector3(const std::string& g, const std::string& n, float& x, float& y,
                           float& z) {
  const std::wstring* text = getText(g, n);
  if (!text) return false;
  if (text->empty()) return true;
  // readVector3 also delivers the components before a faulty one, so without these copies "1 2 x"
  // would change two of the caller's three numbers.
  float vx = x, vy = y, vz = z;
  if (config::readVector3(*text, vx, vy, vz) == eNumberText::kWhole) {
    x = vx;
    y = vy;
    z = vz;
    return true;
  }
  refuse(g, n, *text, "is not three numbers", formatVector3(x, y, z));
  return true;
}
bool cSettings::getFloat(const std::string& g, const std::string& n, float* out) {
  return getNumber(g, n, out);
}
bool cSettings::getULong(const std::string& g, const std::string& n, unsigned long* out) {
  return getNumber(g, n, out);
}
bool cSettings::getLong(const std::string& g, const std::string& n, long* out) {
  return getNumber(g, n, out);
}
bool cSettings::getUInt(const std::string& g, const std::string& n, unsigned int* out) {
  return getNumber(g, n, out);
}
bool cSettings::getInt(const std::string& g, const std::string& n, int* out) {
  return getNumber(g, n, out);
}
bool cSettings::getBool(const std::string& g, const std::string& n, bool* out) {
  return getNumber(g, n, out);
}

void cSettings::setColor(const std::string& g, const std::string& n, const DXColor* v) {
  m_groups[g][n] = config::formatValue(*v);
}
void cSettings::setWString(const std::string& g, const std::string& n, const std::wstring& v) {
  m_groups[g][n] = v;
}
void cSettings::setString(const std::string& g, const std::string& n, const std::string& v) {
  m_groups[g][n] = utf8StringToWide(v);
}
void cSettings::setVector3(const std::string& g, const std::string& n, float x, float y, float z) {
  m_groups[g][n] = formatVector3(x, y, z);
}
// There is no range check on this side: a volume of 5 is stored as "5" and brought to 1 by the
// next getFloat(). Six digits are kept, so 0.1234567 reads back as 0.123457. The pointer must not
// be null, as in the other setters that take one.
void cSettings::setFloat(const std::string& g, const std::string& n, const float* v) {
  m_groups[g][n] = config::formatValue(*v);
}
void cSettings::setULong(const std::string& g, const std::string& n, const unsigned long* v) {
  m_groups[g][n] = config::formatValue(*v);
}
void cSettings::setLong(const std::string& g, const std::string& n, const long* v) {
  m_groups[g][n] = config::formatValue(*v);
}
void cSettings::setUInt(const std::string& g, const std::string& n, const unsigned int* v) {
  m_groups[g][n] = config::formatValue(*v);
}
void cSettings::setInt(const std::string& g, const std::string& n, const int* v) {
  m_groups[g][n] = config::formatValue(*v);
}
void cSettings::setBool(const std::string& g, const std::string& n, const bool* v) {
  m_groups[g][n] = config::formatValue(*v);
}

// Both map levels are sorted, so equal tables give equal documents. Only the values are escaped;
// group and value names go in as they are and must be valid XML names.
std::wstring cSettings::buildDocument() const {
  std::wstring doc = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?><main>";
  for (const auto& [group, values] : m_groups) {
    doc += L"<" + widenAscii(group) + L" ";
    for (const auto& [name, text] : values)
      doc += widenAscii(name) + L"=\"" + escaped(text) + L"\" ";
    doc += L"/>";
  }
  return doc + L"</main>";
}

void cSettings::save() {
  // Must precede the write, which replaces the only file that still holds the part that was not
  // read.
  if (m_brokenFile) setBrokenFileAside();
  writeWideTextFile(m_fileName, buildDocument());
}

// The table holds only what the broken file held before its error; the rest
// may still be recovered by hand from the copy. A copy that cannot be written
// throws, and the file is not replaced.
void cSettings::setBrokenFileAside() {
  std::vector<unsigned char> bytes;
  if (fileSeam::readWholeFile(m_fileName, bytes)) {
    const std::string aside = m_fileName + ".bad";
    fileSeam::writeWholeFile(aside, bytes.data(), bytes.size());
    debugPrint("(WW) Settings '%s' did not read whole; the file is kept as '%s'.",
               m_fileName.c_str(), aside.c_str());
  }
  // Reached when the copy is written or the file cannot be read any more, and later saves then
  // skip this step. If the copy throws, the flag stays set and the next save tries again.
  m_brokenFile = false;
}

// Turns a failed save into a log line and false, so callers need no handler of their own. Without
// a settings object it returns false and logs nothing.
bool saveSettingsNow() {
  iSettings* settings = iSettings::getInstance();
  if (!settings) return false;
  try {
    settings->save();
    return true;
  } catch (const std::exception& e) {
    debugPrint("(EE) The settings could not be saved: %s", e.what());
  } catch (...) {
    debugPrint("(EE) The settings could not be saved.");
  }
  return false;
}

}  // namespace Engine
