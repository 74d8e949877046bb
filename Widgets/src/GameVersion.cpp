/*
 * Gives callers the game's version string, fixed at compile time.
 */
#include "Widgets/GameVersion.h"

namespace {
constexpr const char* kGameVersion = "1.0";
}  // namespace

void getGameVersion(std::string& out) { out = kGameVersion; }
