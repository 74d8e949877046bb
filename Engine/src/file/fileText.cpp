/*
 * Forwards both UTF-8 conversions to the engine's text helpers, with no added handling.
 */
#include "file/fileText.h"

#include "Engine/TextUtils.h"

namespace Engine::file {

std::string toUtf8(const std::wstring& text) { return wideToUtf8(text); }
std::wstring fromUtf8(const std::string& text) { return utf8StringToWide(text); }

}  // namespace Engine::file
