/*
 * Holds the one HudBattleLink that callers of hudBattleLink() share by reference.
 */
#include "BattleUi/HudBattleLink.h"

namespace {
HudBattleLink g_link;
}

HudBattleLink& hudBattleLink() { return g_link; }
