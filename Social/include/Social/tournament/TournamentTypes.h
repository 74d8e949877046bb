// The tournament value types live with the player progress, where the
// tournament tables of the menus reach them too.
#pragma once

#include "Progress/TournamentTypes.h"
