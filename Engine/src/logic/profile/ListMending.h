// How a damaged profile list is put right: what the damaged list and its
// backup still tell about the profiles, and the mending that gives every
// profile file of the folder exactly one entry.
//
// A profile file records the name of its owner (files of the previous
// version do not), and that record outranks every list text: a file goes to
// the player it names. Elsewhere the names come from the texts: the
// damaged list's own entries claim files; where two names claim one file, or
// a name's ID has no file while a file has no entry, the older or damaged
// texts ("evidence") decide who owns what. Nothing here reads or writes a
// file.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "logic/profile/ProfileList.h"

namespace Engine::profileList {

// What the list texts say besides the entries being mended (the backup, or
// what is left of a text that does not parse), most trusted first.
struct Evidence {
  // The name each ID had; the first text to name an ID wins.
  std::map<std::uint32_t, std::string> names;
  // The current users the texts named, the damaged list's own first.
  std::vector<std::string> currentUsers;
  // The owner each profile file records, by ID; files that record none are
  // left out.
  std::map<std::uint32_t, std::string> owners;
  // The other names the sound copies of a profile file record, by ID, the
  // file's own first: the guess a mending recorded, an owner two copies
  // disagree on. None makes an owner; they name a file nothing else names.
  std::map<std::uint32_t, std::vector<std::string>> recorded;

  // Adds one text's entries. An ID that text gives two names, or a name it
  // gives two IDs, tells nothing and is left out.
  void add(const std::vector<Entry>& entries, const std::string& currentUser);
};

// The entries and current user that can still be read from a list text that
// does not parse: each "<Profile .../>" tag that parses on its own.
void salvageText(const std::string& bytes, std::vector<Entry>& entries, std::string& currentUser);

// A player the mending put on a file because nothing told whose it is.
struct Guess {
  std::string name;
  std::uint32_t id = 0;
};

// Fills `list.headers` and `list.currentUser` from the damaged list's
// `entries` (empty when it did not parse), the IDs of the profile files in
// the folder and the evidence, so that:
// - every file has exactly one entry and every name at most one ID;
// - a file goes to the owner it records (listed or not);
// - a file two names claim goes to the one the evidence names for it, else
//   to the first claimant in list order (a guess);
// - a file without an entry goes to the name the evidence gives it, else to
//   a name its copies record (a guess it keeps as one), else, when exactly
//   one listed name is left without a file, to that name (a guess), else to
//   "Profile <ID>";
// - a listed name left without a file keeps its ID when nothing else holds
//   it (a new profile before its first save), else gets a new one;
// - the current user is the first of the evidence's current users that is
//   listed, else the first listed profile with a file, else the first.
// `list.nextId` is raised above every entry of the mended list and every
// file (an ID the mending dropped does not count). Returns how many files
// got an entry other than the damaged list gave them; `guesses`, when given,
// receives every guess, in ID order.
std::size_t mend(const std::vector<Entry>& entries, const std::set<std::uint32_t>& onDisk,
                 const Evidence& evidence, StoredList& list, std::vector<Guess>* guesses = nullptr);

}  // namespace Engine::profileList
