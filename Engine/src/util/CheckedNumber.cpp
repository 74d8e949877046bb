/*
 * Turns text into a whole number within the caller's bounds, or returns the fallback, warning
 * about every rejected text except an empty one.
 */
#include "Engine/CheckedNumber.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"

namespace Engine {

long long readCheckedInteger(std::string_view text, long long least, long long most,
                             long long fallback, const std::string& where) {
  if (text.empty()) return fallback;
  long long value = 0;
  const eNumberText read = readNumber(value, text);
  const std::string shown = logExcerpt(text);
  if (read == eNumberText::kNoNumber) {
    debugPrint("(WW) %s '%s' is not a whole number; %lld is used", where.c_str(), shown.c_str(),
               fallback);
    return fallback;
  }
  // Range is checked before trailing text: with bounds 0..255, "300x" gives the fallback, while
  // "12x" gives 12 with a warning. The fallback itself is not checked.
  if (value < least || value > most) {
    debugPrint("(WW) %s '%s' is outside %lld..%lld; %lld is used", where.c_str(), shown.c_str(),
               least, most, fallback);
    return fallback;
  }
  if (read == eNumberText::kTextAfter)
    debugPrint("(WW) %s '%s' has text after its number; %lld is used", where.c_str(),
               shown.c_str(), value);
  return value;
}

}  // namespace Engine
