// The star awards of a mission: its "money_finish" list in the world file.
// Values 0, 1 and 2 are the stars of the three medals (a mission pays at most
// their sum), value 3 the award of a finish that does not improve the
// mission, value 4 that of a defeat. The battle, the briefing and the world
// and mission selectors all read the list here, so each sees the same
// numbers.
#pragma once

#include <array>
#include <string_view>

namespace Engine {
class iXML;
}

constexpr int kMissionAwardCount = 5;
// The most stars one value of the list gives: far above what any mission
// pays, and low enough that the sums over a campaign's missions (a world's
// total, the stars of a profile) stay far inside int.
constexpr int kMaxMissionAward = 100000;

// Up to five integers separated by blanks, ',' or ';' (one such character
// between two values, blanks around it allowed); a shorter list leaves the
// rest 0. A Unicode space that shows as a gap (a no-break space, a narrow or
// typographic space) is a blank like any other, reported once. Each value is read as every number of the data is (readNumber): a
// value with text after its number ("3e9", "15.5", "3%", "12abc") is that
// number, and the list goes on after the whole value, so a slip in one value
// never moves the values after it. A value below 0 is read as 0 and one
// above kMaxMissionAward as kMaxMissionAward; a value that is no number
// makes it and those after it 0; values past the fifth are ignored. With
// `report` each such value gives one "(WW) " line quoting the value (the
// battle reports; the menus read the same list quietly).
std::array<int, kMissionAwardCount> readMissionAwards(std::string_view text, bool report);

// The medal stars (values 0, 1 and 2) of every mission of a world file (the
// children of its root element), read quietly and added up, saturating at
// the largest int; 0 for no file.
int sumMissionMedalAwards(Engine::iXML* missionFile);
