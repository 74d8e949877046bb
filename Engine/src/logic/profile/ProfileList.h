// The stored profile list ("profiles.xml") as data, and how it is found again
// when it is damaged.
//
// A list is usable when it parses, every ID in it is a decimal number, no ID
// and no name is listed twice, its current user is listed, it lists every
// profile whose file lies in the profiles folder, and it puts no player on a
// file that records another owner. (A listed profile
// without a file is a new profile before its first save; only while a file
// lies unlisted is its ID taken for damage.) Reading tries "profiles.xml",
// then its backup; when neither is usable it mends a list that parses, or
// rebuilds the list from the profile files themselves, taking names from
// whatever of the damaged list texts can still be read (ListMending.h).
// Each recovery writes one "(WW) " line saying what was wrong and what was
// done; nothing here writes a file but recordGuesses.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class iXML;

namespace profileList {

struct StoredList {
  std::uint32_t nextId = 1;
  std::string currentUser;
  bool nowPlaying = false;
  // Name -> ID, ascending byte-wise name order; a name keeps its first ID.
  std::map<std::string, std::uint32_t> headers;
};

enum class eListSource {
  kNone,      // no usable list and no profile file: nothing was read
  kList,      // "profiles.xml" as it stands
  kBackup,    // its backup
  kRepaired,  // a list that parses, with what it lacked put right
  kRebuilt,   // found again from the profile files in the folder
};

// One "Profile" entry of a list, in document order; no `id` when its ID
// could not be read.
struct Entry {
  std::string name;
  std::optional<std::uint32_t> id;
};

// Reads a parsed list document into `list` (adding to its headers).
void readDocument(iXML& root, StoredList& list);
// The entries of a parsed list document, in document order.
std::vector<Entry> readEntries(iXML& root);
// An ID as the list writes it: a decimal number of at most ten digits that
// fits 32 bits; an empty text is ID 0.
bool readId(const std::wstring& text, std::uint32_t& id);
// False when the list breaks what the program always writes: an ID that is
// not a decimal number, an ID or a name listed twice, a current user that is
// not listed.
bool isConsistent(iXML& root);
// The list text, with `list.currentUser` as CurrentUser.
std::string render(const StoredList& list);
// Reads the list of the profiles folder `folder` (ending with "/" or empty),
// recovering it as described above. `corrupted` tells whether stored profile
// data was lost beyond repair (a list was there, nothing could be found
// again). `guesses`, when given, receives each player the mending put on a
// file that nothing told was his (ListMending.h), for the caller to record
// in those files (profileFiles::recordGuess) when it writes the list.
struct Guess;
eListSource load(const std::string& folder, StoredList& list, bool& corrupted,
                 std::vector<Guess>* guesses = nullptr);
// Records each guess of a mending in the profile file it put the player on
// and in that file's backup (profileFiles::recordGuess); a copy that cannot
// be written is said in one line.
void recordGuesses(const std::string& folder, const std::vector<Guess>& guesses);
// Takes off `headers` every player but `keep` whose profile file and its
// backup are both missing from the folder: his progress is lost, and a
// player chosen without a file would only start anew under a name the list
// no longer stands for. One line names each; returns how many went.
std::size_t dropLostPlayers(const std::string& folder,
                            std::map<std::string, std::uint32_t>& headers, const std::string& keep);
// The IDs of the profile files ("<ID>.xml" or its ".backup") in the folder.
std::set<std::uint32_t> profileIdsOnDisk(const std::string& folder);

}  // namespace profileList
}  // namespace Engine
