#include "Progress/MissionAwards.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Progress/Currencies.h"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isSeparator(char c) { return isBlank(c) || c == ',' || c == ';'; }

// One value of the list read as a whole integer, whatever its size: a whole
// number beyond long long (a reward of a hundred digits) still tells its
// sign, and is clamped as any other.
Engine::eNumberText readValue(std::string_view word, long long& value) {
  Engine::eNumberText read = Engine::readNumber(value, word);
  if (read != Engine::eNumberText::kNoNumber) return read;
  double beyond = 0.0;
  read = Engine::readNumber(beyond, word);
  if (read == Engine::eNumberText::kNoNumber ||
      !(std::fabs(beyond) >= double(std::numeric_limits<long long>::max())))
    return Engine::eNumberText::kNoNumber;
  value = beyond < 0.0 ? -1 : (long long)kMaxMissionAward + 1;
  return read;
}

}  // namespace

std::array<int, kMissionAwardCount> readMissionAwards(std::string_view text, bool report) {
  std::array<int, kMissionAwardCount> out{};
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < text.size() && isBlank(text[at])) ++at;
  };
  for (int i = 0; i < kMissionAwardCount; ++i) {
    // The list simply ends: what is not given is 0.
    skipBlanks();
    if (at >= text.size()) return out;
    std::size_t end = at;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    const std::string_view word = text.substr(at, end - at);
    long long value = 0;
    const Engine::eNumberText read = readValue(word, value);
    if (read == Engine::eNumberText::kNoNumber) {
      if (report)
        Engine::debugPrint(
            "(WW) money_finish value %d ('%s') is not a number; it and the values after it are 0",
            i, Engine::logExcerpt(word).c_str());
      return out;
    }
    out[i] = static_cast<int>(std::clamp<long long>(value, 0, kMaxMissionAward));
    if (report && read == Engine::eNumberText::kTextAfter)
      Engine::debugPrint("(WW) money_finish value %d ('%s') has text after its number; %d is used",
                         i, Engine::logExcerpt(word).c_str(), out[i]);
    else if (report && out[i] != value)
      Engine::debugPrint("(WW) money_finish value %d (%s) is out of 0..%d; %d is used", i,
                         Engine::logExcerpt(word).c_str(), kMaxMissionAward, out[i]);
    // One separator after the value; blanks around it go with it.
    at = end;
    skipBlanks();
    if (at < text.size() && (text[at] == ',' || text[at] == ';')) ++at;
  }
  skipBlanks();
  if (report && at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    Engine::debugPrint(
        "(WW) money_finish has more than %d values; '%s' and what follows it are "
        "ignored",
        kMissionAwardCount, Engine::logExcerpt(text.substr(at, end - at)).c_str());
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
