// A whole number that a data file gives for a value with a range, read so
// that damage is told and never used: the one reader that files of prices,
// amounts and counts share.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The value of `text` when it is a whole number in least..most. An empty
// (missing) text gives `fallback` silently, as a default does. A text that is
// no whole number ("abc", a number beyond 64 bits) or a number outside the
// range ("-30", "99999999999") gives `fallback`; a number with text after it
// ("800px", "1e9") is used as read, when it is in range. Each of these writes
// one "(WW) " line: `where` (the file and the value, e.g. "'a.xml' item
// price"), the text, what is wrong, and the number used.
long long readCheckedInteger(std::string_view text, long long least, long long most,
                             long long fallback, const std::string& where);

}  // namespace Engine
