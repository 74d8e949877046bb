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

bool isAsciiBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The code point of a Unicode space that shows as a blank gap, starting at
// `at` in UTF-8, with its length in bytes; 0 when there is none. These are
// the no-break space (a text editor or a word processor puts one between
// numbers by itself), the typographic spaces U+2000..U+200A, the narrow
// no-break space, the medium mathematical space and the ideographic space.
// Zero-width characters show no gap and are not blanks; neither is the Ogham
// space mark, which shows as a dash.
char32_t unicodeBlankAt(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  length = 0;
  if (byte(0) == 0xC2 && byte(1) == 0xA0) {
    length = 2;
    return 0x00A0;
  }
  if (byte(0) != 0xE2 && byte(0) != 0xE3) return 0;
  if (byte(1) < 0x80 || byte(1) > 0xBF || byte(2) < 0x80 || byte(2) > 0xBF) return 0;
  const char32_t code =
      (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | char32_t(byte(2) & 0x3F);
  if ((code >= 0x2000 && code <= 0x200A) || code == 0x202F || code == 0x205F || code == 0x3000) {
    length = 3;
    return code;
  }
  return 0;
}

// The length of the blank at `at` (an ASCII blank or a Unicode one, whose
// code point goes to `unicode` when it is the first seen); 0 for none.
std::size_t blankAt(std::string_view text, std::size_t at, char32_t& unicode) {
  if (at >= text.size()) return 0;
  if (isAsciiBlank(text[at])) return 1;
  std::size_t length = 0;
  const char32_t code = unicodeBlankAt(text, at, length);
  if (code != 0 && unicode == 0) unicode = code;
  return length;
}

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
  // The first Unicode blank met, reported once when the list is read.
  char32_t unicode = 0;
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (std::size_t length = blankAt(text, at, unicode)) at += length;
  };
  // A value runs to the next blank, ',' or ';'.
  const auto wordEnd = [&](std::size_t from) {
    char32_t ignored = 0;
    while (from < text.size() && text[from] != ',' && text[from] != ';' &&
           blankAt(text, from, ignored) == 0)
      ++from;
    return from;
  };
  const auto reportUnicodeBlank = [&] {
    if (report && unicode != 0)
      Engine::debugPrint(
          "(WW) money_finish has a Unicode space (U+%04X) between values; read as "
          "a blank",
          unsigned(unicode));
  };
  for (int i = 0; i < kMissionAwardCount; ++i) {
    // The list simply ends: what is not given is 0.
    skipBlanks();
    if (at >= text.size()) break;
    const std::size_t end = wordEnd(at);
    const std::string_view word = text.substr(at, end - at);
    long long value = 0;
    const Engine::eNumberText read = readValue(word, value);
    if (read == Engine::eNumberText::kNoNumber) {
      if (report)
        Engine::debugPrint(
            "(WW) money_finish value %d ('%s') is not a number; it and the values after it are 0",
            i, Engine::logExcerpt(word).c_str());
      reportUnicodeBlank();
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
    if (i + 1 == kMissionAwardCount) {
      skipBlanks();
      if (report && at < text.size())
        Engine::debugPrint(
            "(WW) money_finish has more than %d values; '%s' and what follows it are "
            "ignored",
            kMissionAwardCount, Engine::logExcerpt(text.substr(at, wordEnd(at) - at)).c_str());
    }
  }
  reportUnicodeBlank();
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
