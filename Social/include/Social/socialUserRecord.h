// The social user record lives with the player progress, where the tournament
// tables of the menus reach it too.
#pragma once

#include "Progress/socialUserRecord.h"
