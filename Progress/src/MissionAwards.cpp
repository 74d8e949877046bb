#include "Progress/MissionAwards.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/iXML.h"
#include "Progress/Currencies.h"

namespace {
// Whether the character after a number makes it part of a longer word or
// number ("3e9", "2.5", "4x"), rather than a separator such as a blank, ','
// or ';'.
bool textFollows(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_';
}
}  // namespace

std::array<int, kMissionAwardCount> readMissionAwards(std::string_view text, bool report) {
  std::array<int, kMissionAwardCount> out{};
  const std::string copy(text);
  const char* p = copy.c_str();
  for (int i = 0; i < kMissionAwardCount; ++i) {
    // The list simply ends: what is not given is 0.
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') return out;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(p, &end, 10);
    if (end == p) {
      if (report)
        Engine::debugPrint(
            "(WW) money_finish value %d ('%s') is not a number; it and the values after it are 0",
            i, p);
      return out;
    }
    out[i] = static_cast<int>(std::clamp<long long>(value, 0, kMaxMissionAward));
    if (report && textFollows(*end)) {
      // "3e9" reads 3 and then 9 as the next value: the list is read as its
      // format says, but the file most likely meant something else.
      const char* word = end;
      while (*word != '\0' && *word != ' ' && *word != '\t' && *word != ',' && *word != ';') ++word;
      Engine::debugPrint("(WW) money_finish value %d ('%s') has text after its number; %d is used",
                         i, std::string(p, std::size_t(word - p)).c_str(), out[i]);
    } else if (report && (out[i] != value || errno == ERANGE)) {
      Engine::debugPrint("(WW) money_finish value %d (%s) is out of 0..%d; %d is used", i,
                         std::string(p, std::size_t(end - p)).c_str(), kMaxMissionAward, out[i]);
    }
    if (*end == '\0') return out;
    p = end + 1;
  }
  return out;
}

int sumMissionMedalAwards(Engine::iXML* missionFile) {
  long long total = 0;
  const int count = missionFile ? missionFile->getChildCount() : 0;
  for (int i = 0; i < count; ++i) {
    Engine::iXML* mission = nullptr;
    if (!missionFile->getChildAt(i, mission, nullptr) || !mission) break;
    const auto awards = readMissionAwards(mission->getAttributeUtf8("money_finish"), false);
    total = currency::sum(total, (long long)awards[0] + awards[1] + awards[2]);
  }
  return static_cast<int>(total);
}
