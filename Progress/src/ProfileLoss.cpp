// What a backup loaded in a damaged profile file's place costs the player,
// counted the way the game state counts what he earned: stars, coins and
// missions won (a mission whose state is above open). The profile store
// asks through its loss callback and says the answer first in its line.
//
// Where only some values come from the backup (a save older, while the
// file's others stand), a mission state taken from it may say less than
// the file's other missions do: mission 2 open again while mission 3 is
// won. The state then keeps what the player earned: a mission that paid
// stars or is followed by a won one stays won (finished with a low rank, so
// a later win pays what it has left and nothing is paid twice), and one
// that follows a won mission stays open.
#include <cstdio>
#include <string>
#include <vector>

#include "Engine/cProfile.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"

namespace {

using Engine::ProfileValues;

constexpr int kOpenMission = 1;
constexpr int kLowOrLostMission = 5;

// The Int value `name` as a number; false when it is not there or is not
// one number.
bool intOf(const ProfileValues& values, const std::string& name, long long& out) {
  const auto it = values.find({"Int", name});
  if (it == values.end()) return false;
  const std::string& text = it->second;
  if (text.empty() || text.size() > 12) return false;
  std::size_t at = text.front() == '-' || text.front() == '+' ? 1 : 0;
  if (at == text.size()) return false;
  out = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    out = out * 10 + (text[at] - '0');
  }
  if (text.front() == '-') out = -out;
  return true;
}

long long intOr0(const ProfileValues& values, const std::string& name) {
  long long value = 0;
  return intOf(values, name, value) ? value : 0;
}

// Whether `name` is a mission's state ("world_1_mission_2_state"), and whose.
bool isMissionState(const std::string& name, int& world, int& mission) {
  char end = 0;
  if (std::sscanf(name.c_str(), "world_%d_mission_%d_stat%c", &world, &mission, &end) != 3 ||
      end != 'e')
    return false;
  return name == formatGameStateKey2(GameStateKeys::kWorldMissionState, world, mission);
}

std::string missionText(int world, int mission) {
  return "mission " + std::to_string(mission + 1) + " of world " + std::to_string(world);
}

bool isWon(long long state) { return state > kOpenMission; }

// Whether a mission of the world after `mission` is recorded won.
bool laterMissionWon(const ProfileValues& values, int world, int mission) {
  for (const auto& [key, value] : values) {
    int w = 0, m = 0;
    if (key.first == "Int" && isMissionState(key.second, w, m) && w == world && m > mission &&
        isWon(intOr0(values, key.second)))
      return true;
  }
  return false;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i)
    text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

std::string plural(long long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The mission states taken from the backup made to agree with the rest;
// what was kept, in words.
std::vector<std::string> agreeTakenMissions(ProfileValues& loaded,
                                            const std::vector<std::string>& taken) {
  std::vector<std::string> kept;
  for (const std::string& name : taken) {
    int world = 0, mission = 0;
    if (!isMissionState(name, world, mission)) continue;
    const long long state = intOr0(loaded, name);
    if (isWon(state)) continue;
    const long long paid = intOr0(
        loaded, formatGameStateKey2(GameStateKeys::kWorldMissionStars, world, mission));
    if (paid > 0 || laterMissionWon(loaded, world, mission)) {
      loaded[{"Int", name}] = std::to_string(kLowOrLostMission);
      kept.push_back(missionText(world, mission) + " won (" +
                     (paid > 0 ? "it has paid stars" : "a later mission is won") + ")");
    } else if (state < kOpenMission && mission > 0 &&
               isWon(intOr0(loaded, formatGameStateKey2(GameStateKeys::kWorldMissionState,
                                                        world, mission - 1)))) {
      loaded[{"Int", name}] = std::to_string(kOpenMission);
      kept.push_back(missionText(world, mission) + " open (the mission before it is won)");
    }
  }
  return kept;
}

// What the player loses: `damaged`'s stars, coins and won missions that
// `loaded` does not hold. False when the damaged file does not tell his
// stars (then nothing it tells is a measure).
bool lossesAgainst(const ProfileValues& damaged, const ProfileValues& loaded,
                   std::vector<std::string>& losses) {
  if (!damaged.count({"Int", "stars"})) return false;
  for (const char* name : {"stars", "coins"}) {
    if (!damaged.count({"Int", name})) continue;
    long long before = 0, after = 0;
    const bool known = intOf(damaged, name, before);
    intOf(loaded, name, after);
    if (known && after < before)
      losses.push_back(std::to_string(before - after) + " " + name + " (" +
                       std::to_string(before) + " become " + std::to_string(after) + ")");
    else if (!known && loaded.count({"Int", name}))
      losses.push_back(std::string("the ") + name + " the damaged file held (not readable; " +
                       std::to_string(after) + " are used)");
  }
  for (const auto& [key, value] : damaged) {
    int world = 0, mission = 0;
    if (key.first != "Int" || !isMissionState(key.second, world, mission)) continue;
    long long before = 0;
    if (intOf(damaged, key.second, before) && isWon(before) && !isWon(intOr0(loaded, key.second)))
      losses.push_back("the win of " + missionText(world, mission));
  }
  return true;
}

// The backup's totals, for a loss the damaged file cannot measure.
std::string totalsOf(const ProfileValues& values) {
  int won = 0;
  for (const auto& [key, value] : values) {
    int world = 0, mission = 0;
    if (key.first == "Int" && isMissionState(key.second, world, mission) &&
        isWon(intOr0(values, key.second)))
      ++won;
  }
  return plural(intOr0(values, "stars"), "star", "stars") + ", " +
         plural(intOr0(values, "coins"), "coin", "coins") + " and " +
         plural(won, "mission won", "missions won");
}

}  // namespace

std::string describeBackupLoss(const ProfileValues* damaged, ProfileValues& loaded,
                               const std::vector<std::string>* taken) {
  const std::vector<std::string> kept =
      taken ? agreeTakenMissions(loaded, *taken) : std::vector<std::string>();
  std::vector<std::string> losses;
  std::string clause;
  if (!damaged || !lossesAgainst(*damaged, loaded, losses))
    clause = "may lose whatever the last saves earned since the backup was saved (it holds " +
             totalsOf(loaded) + ")";
  else if (!losses.empty())
    clause = "loses " + joined(losses);
  if (!kept.empty())
    clause += (clause.empty() ? "keeps " : ", and keeps ") + joined(kept);
  return clause;
}
