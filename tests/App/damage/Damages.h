// The damages the sweep does to one file, made from the file's own content:
// cut at several offsets, two neighbouring bytes swapped, the header cut,
// emptied, deleted; and in an XML file a node duplicated, each attribute (and
// each element's text) given text, a negative and a huge number, and each
// ID or index given another entry's value or one past the end; in a user
// file two entries swapped in place (their order is no damage: such a case
// must say nothing and keep everything). A damage is a recipe; applyDamage()
// makes the damaged bytes.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace damage_sweep {

// Another user file damaged in the same case: its backup made the same as
// the damaged file (kAlike: the same bytes, or deleted with it), the file
// emptied or deleted, a profile file without the record of the rewards
// taken (its "collected_reward_*" entries and its digest taken out, as a
// file saved before either was kept), or a file put in (kAdded: `bytes`).
struct Companion {
  enum How { kAlike, kEmptied, kDeleted, kWithoutRecord, kAdded };
  std::string file;  // below the user folder
  How how = kAlike;
  std::string bytes;  // kAdded: as stored
};

struct Damage {
  enum Kind { kCut, kSwap, kHeaderCut, kEmpty, kDelete, kDuplicate, kValue, kReorder };
  std::string file;  // below data/, or below the user folder when `user`
  bool user = false;
  // The user folder is a fixture's (tests/fixtures/...), named by this label
  // ("older": the one the previous version wrote), not the player the sweep
  // makes; empty for the sweep's player.
  std::string folder;
  std::vector<Companion> with;  // user files damaged with it
  // A player the case deletes through the profiles dialog in the main menu,
  // and the files it reaches that way without damaging them (the files a
  // deletion must not remove).
  std::string deletes;
  std::vector<std::string> kept;
  Kind kind = kCut;
  // Bytes of the stored file for the byte damages; of the readable text
  // (a user file's payload) for the node and value damages.
  std::size_t at = 0, length = 0;
  std::string value;  // what replaces [at, at + length) (kValue)
  // The second entry, which trades places with [at, at + length) (kReorder).
  std::size_t otherAt = 0, otherLength = 0;
  std::string what;  // the damage in words
  // The damage done again at each of this many starts in a row (kCut), each
  // time to the file the start before left, one byte shorter than the time
  // before: every damaged file is kept aside, none over a copy kept before,
  // and a copy that goes beyond the bound is named in a line.
  int starts = 1;

  // "<file>: <what>", the case's name, with every other file it damages.
  std::string name() const;
  // Every file it damages.
  std::vector<std::string> files() const;
};

// The user files a case hands the game: `user` with the damage done.
std::map<std::string, std::string> damagedFolder(const Damage& damage,
                                                 std::map<std::string, std::string> user);

// Every damage of the file `file` whose bytes as stored are `stored`; the
// seed picks the swapped bytes, the duplicated nodes and, in bundled files,
// which occurrence of an element's attribute is damaged (a user file has
// each of its values damaged).
std::vector<Damage> damagesOf(const std::string& file, bool user, const std::string& stored,
                              unsigned seed);

// The file after the damage, as stored; none when it is deleted.
std::optional<std::string> applyDamage(const Damage& damage, const std::string& stored);

// A user file's readable text (the signed form unscrambled, a UTF-16 text of
// one-byte characters made one byte each) and back in the form of `stored`.
std::string readable(const std::string& stored);
std::string storedLike(const std::string& stored, const std::string& text);

}  // namespace damage_sweep
