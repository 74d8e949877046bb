// Wires the enemies' hooks on the towers side (EnemyTowersLink.h) to the
// battle's towers and bullets managers: the tower in a cannon's sector, the
// enemy bullets, and the aim effect of a control tower. The battle calls
// connect when it has created the managers and disconnect before it deletes
// them; the hooks look the managers up on every call, so a missing manager
// answers "none".
#pragma once

void connectTowersToEnemies();
void disconnectTowersFromEnemies();
