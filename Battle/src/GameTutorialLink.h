// What the battle's lessons reach of the loaded battle (TutorialBattleLink):
// filled while a battle is loaded, emptied when it unloads. Each hook looks
// the battle up again, so a hook called between battles answers "none".
#pragma once

void connectTutorialLink();
void disconnectTutorialLink();
