// The achievements by id (0 to 25) and the older notification item names a
// profile or an events file may still hold for them.
#pragma once

#include <map>
#include <string>

// The achievement-name table, id to name.
const std::map<int, std::string>& getAchievementNameTable();
bool isAchievementId(int id);
// An id outside the table gives the name of the smallest id.
const std::string& getAchievementName(int id);
// The id whose name equals the text exactly, or 26 (no achievement).
int findAchievementId(const std::string& name);
// The achievement name paired with an old notification item name, or the
// argument itself.
std::string toAchievementName(const std::string& name);
// Moves the profile's unsigned values stored under the old item names to the
// achievement names; a moved entry is left all bits set, so a second run
// moves nothing.
void buildNotificationNameMap();
