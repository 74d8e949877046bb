#include "GameStateLink.h"

#include "Engine/PlatformHelpers.h"

namespace App {

void createGameState() {}

void deleteGameState() {}

bool hasGameState() { return false; }

void saveGameState() {}

void reloadGameState() {}

bool startPlay() { return false; }

}  // namespace App
