// Wide text to UTF-8 for the social features (names, messages, XML texts
// needed as narrow strings). Conversion stops at the first NUL; a surrogate
// pair (text that came from UTF-16) becomes one character, a lone surrogate
// or a value past U+10FFFF becomes U+FFFD. The result is written straight
// into out: nothing is allocated beyond what out needs to grow.
#pragma once

#include <string>

std::string& wideToUtf8(const std::wstring& text, std::string* out);
