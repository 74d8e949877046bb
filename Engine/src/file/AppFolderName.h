// The name of the game's own folder inside the user's application-data
// folder, shared by the file manager (the user folder) and the logs.
#pragma once

#include <string>

namespace Engine {

// The folder used when the constants name no usable one.
inline constexpr const wchar_t* kBuiltInAppFolder = L"BastionLine";
// The profiles folder inside it, likewise.
inline constexpr const char* kBuiltInProfilesFolder = "profiles";

// True for one plain folder name: not empty, not "." or "..", no "/" or "\",
// no control character, at most 255 bytes as UTF-8.
bool isPlainFolderName(const std::wstring& name);

// "game"/"app_directory" of "sys/constants.xml", or "game"/"window_title"
// when there is no "app_directory", read through the file manager when one exists. Data
// cannot move the folder elsewhere, nor keep the game from starting: a
// document without a "game" element (none, or one that cannot be read) and
// a name that is not one plain folder name (an empty one included, and an
// "app_directory" that is there but empty) are each
// refused with an "(EE) " debug line naming the document, and the built-in
// name is used.
std::wstring readAppFolderName();

}  // namespace Engine
