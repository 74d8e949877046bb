// Inside the platform layer only: UTF-8 <-> wide text at the system's edges.
#pragma once

#include <string>

namespace pf {

// Malformed bytes become U+FFFD.
std::wstring utf8ToWide(const std::string& text);
// Code points outside Unicode become U+FFFD.
std::string wideToUtf8(const std::wstring& text);
void appendUtf8(std::string& out, char32_t codePoint);
// ASCII-only lower case; the result never depends on the user's locale.
std::wstring asciiLower(const std::wstring& text);
std::string asciiLower(const std::string& text);

}  // namespace pf
