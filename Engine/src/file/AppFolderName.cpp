#include "file/AppFolderName.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cXML.h"

namespace Engine {

namespace {
constexpr std::size_t kMaxFolderNameBytes = 255;  // the longest name a folder can have
}

bool isPlainFolderName(const std::wstring& name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  for (const wchar_t c : name)
    if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7F) return false;
  return wideToUtf8(name).size() <= kMaxFolderNameBytes;
}

std::wstring readAppFolderName() {
  std::wstring name;
  {
    cXML doc(std::string("sys/constants.xml"));
    iXML* game = nullptr;
    if (!doc.getChild("game", game) || !game) {
      debugPrint("(EE) \"sys/constants.xml\" has no \"game\" element; the game's folder is '%s'.",
                 wideToUtf8(kBuiltInAppFolder).c_str());
      return kBuiltInAppFolder;
    }
    // Without an "app_directory" the window title names the folder; one that
    // is there but empty is a damaged value, and the built-in folder (where
    // the player's profiles are) is used.
    if (!game->getAttributes().count("app_directory")) {
      name = game->getAttribute("window_title");
    } else if ((name = game->getAttribute("app_directory")).empty()) {
      debugPrint(
          "(EE) The game's folder name in \"sys/constants.xml\" is empty; '%s' is used "
          "instead.",
          wideToUtf8(kBuiltInAppFolder).c_str());
      return kBuiltInAppFolder;
    }
  }
  if (isPlainFolderName(name)) return name;
  debugPrint(
      "(EE) The game's folder name '%s' in \"sys/constants.xml\" is not one plain name; "
      "'%s' is used instead.",
      wideToUtf8(name).c_str(), wideToUtf8(kBuiltInAppFolder).c_str());
  return kBuiltInAppFolder;
}

}  // namespace Engine
