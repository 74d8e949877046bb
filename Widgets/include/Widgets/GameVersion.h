// The game's version as the options screen shows it.
#pragma once

#include <string>

void getGameVersion(std::string& out);
