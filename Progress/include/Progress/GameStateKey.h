// The names under which the player's progress lives in the profile's value
// maps. Every reader and writer forms a name from one fixed table of 59
// patterns by index, so the battle, the shop, the selectors and the events
// agree on each name. A formatted name lives in its key's own buffer until
// the next formatting of the same key: hand it straight to a value access.
#pragma once

namespace GameStateKeys {
// Number of patterns in the table; an index at or above it names no key.
constexpr unsigned kCount = 59;
// Size of each key's formatting buffer, terminator included.
constexpr unsigned kBufferSize = 100;
// Index of the first supply counter ("autorepairs"); supply type t is kFirstSupply + t.
constexpr unsigned kFirstSupply = 28;
}  // namespace GameStateKeys

// The unformatted pattern of a key; null for an index above 58.
const char* getGameStateKeyName(unsigned index);
// The pattern filled with one, two or three ints; null for an index above 58.
const char* formatGameStateKey1(unsigned index, int a);
const char* formatGameStateKey2(unsigned index, int a, int b);
const char* formatGameStateKey3(unsigned index, int a, int b, int c);
