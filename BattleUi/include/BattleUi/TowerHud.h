// Connects the tower panel and the tower bars to the towers manager's battle
// hooks (TowerBattleLink): selection, the panel's frame and drawing, the
// range circle, the bars over towers and the reload bars. The battle screen
// calls it once it has made both; both must outlive the connection, which
// disconnectTowerHud ends. The sell question stays the battle screen's.
#pragma once

class cHealthBar;
class cTowerInfo;

void connectTowerHud(cTowerInfo* panel, cHealthBar* bars);
void disconnectTowerHud();
