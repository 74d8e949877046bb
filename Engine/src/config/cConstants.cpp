#include "config/cConstants.h"

#include "Engine/DXColor.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "file/AppFolderName.h"

namespace Engine {

cConstants::cConstants(const std::string& fileName) : m_fileName(fileName) {
  config::loadDocument(fileName, m_groups);
  // Constants that lost their "game" element (a document damaged or gone)
  // keep the game's own folders, where the player's profiles are; the file
  // manager, which took the same folder, said so.
  if (!m_groups.count("game"))
    m_groups["game"] = {{"app_directory", kBuiltInAppFolder},
                        {"profiles", utf8StringToWide(kBuiltInProfilesFolder)}};
  keepProfilesInTheirFolder();
}

// The profiles folder is one plain folder inside the user folder. A value
// that names none (empty, ".", "..", a path) is refused here, once, so that
// every reader finds the built-in folder, where the player's profiles are.
// An absent value keeps the profiles in the user folder itself.
void cConstants::keepProfilesInTheirFolder() {
  auto game = m_groups.find("game");
  if (game == m_groups.end()) return;
  auto value = game->second.find("profiles");
  if (value == game->second.end()) return;
  std::wstring* profiles = &value->second;
  std::wstring name = *profiles;
  if (!name.empty() && name.back() == L'/') name.pop_back();
  if (isPlainFolderName(name)) return;
  debugPrint(
      "(EE) The profiles folder name '%s' in \"%s\" is not one plain name; '%s' is used "
      "instead.",
      wideToUtf8(*profiles).c_str(), m_fileName.c_str(), kBuiltInProfilesFolder);
  *profiles = utf8StringToWide(kBuiltInProfilesFolder);
}

// An absent number stores the default's text, so from then on it reads as
// present with that value (passed through its text form).
template <class T>
bool cConstants::getNumber(const std::string& group, const std::string& name, T* out, T def) {
  if (const std::wstring* text = config::findValue(m_groups, group, name)) {
    config::readValue(*text, out);
    return true;
  }
  const std::wstring& stored = m_groups[group][name] = config::formatValue(def);
  config::readValue(stored, out);
  return false;
}

// Null when absent; the absent value is then stored with an empty text.
const std::wstring* cConstants::getText(const std::string& group, const std::string& name) {
  if (const std::wstring* text = config::findValue(m_groups, group, name)) return text;
  m_groups[group][name];
  return nullptr;
}

bool cConstants::getWString(const std::string& group, const std::string& name, std::wstring* out) {
  const std::wstring* text = getText(group, name);
  if (text) *out = *text;
  return text != nullptr;
}

bool cConstants::getString(const std::string& group, const std::string& name, std::string* out) {
  const std::wstring* text = getText(group, name);
  if (text) *out = wideToUtf8(*text);
  return text != nullptr;
}

bool cConstants::getVector3(const std::string& group, const std::string& name, float& x, float& y,
                            float& z) {
  const std::wstring* text = getText(group, name);
  if (text) config::readVector3(*text, x, y, z);
  return text != nullptr;
}

bool cConstants::getColor(const std::string& group, const std::string& name, DXColor* out) {
  const std::wstring* text = getText(group, name);
  if (text) config::readValue(*text, out);
  return text != nullptr;
}

bool cConstants::getFloat(const std::string& g, const std::string& n, float* out, float def) {
  return getNumber(g, n, out, def);
}
bool cConstants::getULong(const std::string& g, const std::string& n, unsigned long* out,
                          unsigned long def) {
  return getNumber(g, n, out, def);
}
bool cConstants::getLong(const std::string& g, const std::string& n, long* out, long def) {
  return getNumber(g, n, out, def);
}
bool cConstants::getUInt(const std::string& g, const std::string& n, unsigned int* out,
                         unsigned int def) {
  return getNumber(g, n, out, def);
}
bool cConstants::getInt(const std::string& g, const std::string& n, int* out, int def) {
  return getNumber(g, n, out, def);
}
bool cConstants::getBool(const std::string& g, const std::string& n, bool* out, bool def) {
  return getNumber(g, n, out, def);
}

}  // namespace Engine
