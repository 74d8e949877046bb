/*
 * A switch in the form of a function; its answer is always no.
 */
#include "Progress/GameSwitches.h"

bool shouldAwardHonorableDefender() { return false; }
