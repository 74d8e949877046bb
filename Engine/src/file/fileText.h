// Text helpers of the file layer: UTF-8 at the edge of the POSIX calls and the
// ASCII-only lower-casing of index keys (never locale-dependent).
#pragma once

#include <string>

namespace Engine::file {

std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

inline std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}
inline std::wstring lowerAscii(std::wstring s) {
  for (wchar_t& c : s)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return s;
}
template <class S>
S slashes(S s) {
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}

}  // namespace Engine::file
