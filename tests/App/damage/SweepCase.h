// One case of the damage sweep: the real game started over a player's user
// folder and the bundled data with one file damaged, played the way the
// sweep checks it, and what it showed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Damages.h"
#include "SweepGame.h"

namespace damage_sweep {

// What an undamaged run shows, which a damaged run is held to.
struct Baseline {
  std::vector<std::string> earnedAtMenu;    // in the main menu
  std::vector<std::string> earnedAfterAll;  // at the next start, after the battle and the shop
  std::vector<std::string> problems;        // its warning and error lines
};

struct CaseOutcome {
  std::vector<std::string> earnedAtMenu, earnedAfterAll;
  // Every warning and error line, in order; the next start's after a line
  // of its own that parts them.
  std::vector<std::string> problems;
  std::vector<std::string> failures;  // what went wrong on the way
};

// The run itself: the game over `user` with the damage (none: undamaged),
// to the main menu, the achievements and the profiles, the first mission
// entered and left idle, the shop, the main menu; then a second start over
// what the first left. Runs the game in this process.
CaseOutcome playCase(const Files& user, const std::optional<Damage>& damage,
                     const std::optional<std::string>& dataBytes);

// The checks of one case against the undamaged run: failures in words
// (none when it passes).
std::vector<std::string> judge(const Damage& damage, const Files& user, const Baseline& baseline,
                               const CaseOutcome& outcome);

}  // namespace damage_sweep
