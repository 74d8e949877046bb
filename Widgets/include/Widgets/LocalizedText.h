// Texts of the game's layouts in the player's language.
#pragma once

#include <string>

// The "string" attribute of the element of that name in the layout file,
// translated; empty (and a debug-log line) when the file or the element is
// missing.
std::wstring loadLocalizedText(const std::string& elementName, const std::string& file);
