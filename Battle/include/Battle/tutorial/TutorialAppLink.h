// TutorialAppLink: what the battle's lessons ask of the application, which
// stands above the battle: whether the battle is the screen shown (a shop or
// the options opened over a loaded battle hide it). The application fills
// the hook at start-up and empties it at shut-down; an empty hook answers
// "not shown", so the lessons that draw or follow the tower panel wait.
#pragma once

#include <functional>

struct TutorialAppLink {
  std::function<bool()> inBattleMode;
};

TutorialAppLink& tutorialAppLink();
