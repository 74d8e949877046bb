// The game runs the damage sweep plays: the player who has earned something
// (made by the game's own save code), the journey that records which files
// a session reads, and the record of what the player has earned.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace test {
class GameDriver;
}

namespace damage_sweep {

// A user folder, by path below it, as stored.
using Files = std::map<std::string, std::string>;

// A player with something of every kind earned: stars, coins, three won
// missions of the first world with their stars, a collected achievement, a
// hero tower in the deck and one in the collection, an extra slot bought,
// and a battle left after its second wave began (so a battle save exists).
// Everything is written by the game itself; the profile list and the
// profile have their backups. Runs the game in this process.
Files makePlayerFolder();

// The files a session over `user` reads: from the start to the main menu,
// the achievements, the profiles dialog, the fourth mission won, the screens
// after it and the shop. Bundled files by path below data/, user files by
// path below the user folder, both as on disk.
struct ReadFiles {
  std::set<std::string> data;
  std::set<std::string> user;
};
ReadFiles recordJourney(const Files& user);

// What the player has earned, one "name=value" line each, in a fixed order:
// stars, coins, each mission's state and stars, the done events, the deck,
// the collection and the bought slots. Read from the running game.
std::vector<std::string> earnedState();

// The lines of `after` that differ from `before` ("-" gone, "+" new).
std::vector<std::string> earnedDifference(const std::vector<std::string>& before,
                                          const std::vector<std::string>& after);

}  // namespace damage_sweep
