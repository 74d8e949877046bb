// UTF-8 to wide text for display: texts inside the game are UTF-8 byte
// strings; widgets take wide text. Both helpers stop at the first zero byte
// and never fail (broken sequences give replacement characters). The reverse
// direction is wideToUtf8 in TextUtils.h.
#pragma once

#include <string>

#include "Engine/TextUtils.h"

namespace Engine {

// `utf8StringToWide` (std::string -> std::wstring) lives in TextUtils.h.

// Zero-terminated UTF-8 text to wide text; a null pointer gives empty text.
inline std::wstring utf8CStrToWide(const char* text) {
  return text ? utf8StringToWide(std::string(text)) : std::wstring();
}

}  // namespace Engine
