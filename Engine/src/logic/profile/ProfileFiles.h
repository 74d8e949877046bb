// File work shared by the profile store and the profile list queries: reading
// user files whole, parsing them as documents, and replacing files safely.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/cXML.h"

namespace Engine::profileFiles {

// The plain bytes of an indexed file; false when there is no file manager,
// the name is not indexed or it cannot be opened.
bool readBytes(const std::string& name, std::string& bytes);
bool exists(const std::string& name);
// The parsed document, or null when the file is missing, empty or does not
// parse as XML. Every call parses the file afresh. Without `whyNot` a file
// that does not parse is logged; with it, the reason is handed back instead
// (empty when the file is missing or empty).
std::unique_ptr<cXML> openDocument(const std::string& name, std::string* whyNot = nullptr);
// Decides whether a parsed document holds what its file should; empty: any.
using DocumentCheck = std::function<bool(iXML& root)>;
// Writes the bytes to name + ".tmp" and renames that over `name` (the file
// manager flushes it to disk first), so the old file stays whole until the
// new one is complete, also across a power cut. Throws the file manager's
// text (or a std::string) on failure, after removing the temporary.
void replaceFile(const std::string& name, const std::string& bytes);
// Saves a new generation: the current file becomes name + ".backup" when it
// parses and passes the check (a damaged file never replaces the backup),
// then the text replaces it.
void writeWithBackup(const std::string& name, const std::string& text,
                     const DocumentCheck& check = {});
// Copies one file over another through replaceFile; false when the source
// cannot be read.
bool copyOver(const std::string& from, const std::string& to);
// Deletes the temporaries that a save cut short left in a user sub-folder
// (ending with "/", or empty for the user folder itself).
void removeStrayTemporaries(const std::string& folder);
// Forgets a document the resource manager may hold under the name.
void dropCached(const std::string& name);
bool removeFile(const std::string& name);
// What makes a parsed profile file unusable, or empty when nothing does: a
// value that cannot be read as its type (text for a number, a number out of
// range), an unknown type, or entries that do not match the digest the file
// was saved with. Each names the entry it is about (see entryText).
std::string damageIn(iXML& root);
// The entries of the backup (the save before) that the file lacks. A save
// writes every value the store holds and the store never drops one, so such
// an entry was lost from the file (its name damaged, say) and its value is
// the backup's. Comparing names only, this also holds when the backup is the
// damaged one: its stray entry is read alongside and harms nothing.
struct Entry {
  std::string type, name, value;
};
std::vector<Entry> entriesLostFrom(iXML& root, iXML& backup);
// Each profile file records whose it is: one String entry of this name,
// written by every save, holding the owner's name as the list gives it. It
// is read by the list's mending and the deletion, never into the value
// store. Files written before the record existed lack it; their owner is
// unknown (an empty name).
inline constexpr const char* kOwnerEntry = "profile_owner";
// The owner a parsed profile file records, or empty.
std::string ownerOf(iXML& root);
// The owner the profile file `path` ("<ID>.xml") and its backup record:
// the name any sound copy records (a copy that does not parse or is damaged
// counts for nothing, so one damaged record never moves a player); empty
// when none records one, two sound copies record different names, or any
// copy records a guess (guessedOwnerOfFile): an owner beside a guess is what
// the previous version writes from a guess, never a known owner.
std::string ownerOfFile(const std::string& path);
// A rendered value store (see cProfile::renderProps) with the owner's entry
// added after the root's opening line.
std::string withOwner(const std::string& props, const std::string& owner);
// Where the profile list's mending had to guess whose a file of the previous
// version is (nothing recorded it), the file records the guess instead of an
// owner: one String entry of this name holding the guessed name, kept by
// every later save of that file. A guess is never taken for a known owner:
// the mending does not follow it, and a deletion sets such a file aside.
// The previous version keeps the guess as a plain value and writes its own
// owner record beside it (the player it had on the file): the guess still
// stands, and this game's next save drops that owner record again.
inline constexpr const char* kGuessEntry = "profile_owner_guess";
// The suffix of a file a deletion set aside because whose it is was only
// guessed ("00000001.xml.unclaimed"): no longer read, kept for its owner.
inline constexpr const char* kUnclaimedSuffix = ".unclaimed";
// The suffix of a damaged profile file kept aside ("00000001.xml1.7", and
// "1.7.2" and on beside the copies kept before).
inline constexpr const char* kKeptAsideSuffix = "1.7";
// The guessed owner a parsed profile file records, or empty.
std::string guessOf(iXML& root);
// The guess a copy of `path` records, or empty: the file, its backup or a
// copy a damage kept aside ("<file>1.7", "<file>1.7.<n>"), any that parses,
// whatever owner a copy records beside it (a guess only makes a save keep
// saying so and a deletion set the file aside, so a damaged copy's counts).
std::string guessedOwnerOfFile(const std::string& path);
// Whether whose `path` is cannot be known: a copy records a guess, or two
// sound copies record different owners. Such a file may hold another
// player's progress.
bool ownerInDoubt(const std::string& path);
// A rendered value store with the guess's entry added after the root's
// opening line.
std::string withGuess(const std::string& props, const std::string& name);
// Records the guess in the profile file `path` and in its backup: in each
// copy that parses, is sound and records neither an owner nor a guess (the
// digest, when the copy has one, made anew). Throws as replaceFile does.
void recordGuess(const std::string& path, const std::string& name);
// Moves a file to name + kUnclaimedSuffix (a free name: ".unclaimed2" and
// on when that one is taken); the name it went to, or empty when it could
// not be copied (the file then stays).
std::string setAside(const std::string& name);
// Each profile file also records a digest of its entries (type, name and
// value of each, whatever their order), written by every save as the
// attribute "digest" of the root element. Entries that no longer match it
// were changed after the save: a name or a value damaged into another that
// still reads (a renamed entry is a value lost). The attribute is where a
// version that knows no digest leaves nothing behind: such a version reads
// the entries and writes its own root, so a file it saved has no digest and
// is not judged by one. Files without the attribute are not checked by it.
inline constexpr const char* kDigestAttribute = "digest";
// One version kept the digest as a String entry of this name. A version that
// knows no digest keeps such an entry as a plain value and writes it back
// unchanged while the other entries change, so it proves nothing: it is
// never checked, never read into the values, and the next save drops it.
inline constexpr const char* kDigestEntry = "profile_digest";
// What damageIn says of a file whose entries do not match its digest.
inline constexpr const char* kDigestMismatch =
    "its entries do not match the digest it was saved with";
// Whether an entry is one of the file's records (owner, guess, digest), never
// a value.
bool isFileRecord(std::string_view type, std::string_view name);
// The digest of a parsed profile file's entries, as the attribute holds it:
// the same for the same entries in any order.
std::string digestOf(iXML& root);
// A rendered profile file with the digest of its entries on its root
// element (unchanged when it does not parse).
std::string withDigest(const std::string& text);
// In a file saved without a digest (by a version that knows none), the
// values that cannot be read as their type are taken from the backup's
// entry of the same type and name, in `root` itself; the file's other
// values stand. Nothing changes unless every such value is found readable in
// the backup. Returns how each mended value reads in a line ("'stars'
// ('x9' became '45')"), or nothing when the file was not mended.
std::vector<std::string> mendUnreadableFrom(iXML& root, iXML& backup);
// How a line names one element of a profile file: "'<name>'" for an entry
// with a name, else "the nameless <tag> element number <n>" (n counting the
// elements of that tag from 1, in file order).
std::string entryText(const std::string& name, const std::string& tag, int number);
// A damaged file's bytes kept aside where no save writes: under `path` +
// `suffix` ("00000001.xml1.7"), then `path` + `suffix` + ".2" and on, each
// copy under a number one past the highest kept, so that no name is used
// twice and a lower number is an older copy. Bytes kept before under one of
// those names are not kept twice. At most kKeptCopies stay: once the new copy
// is written, the oldest beyond the bound are removed (`dropped`, oldest
// first). `name` is empty when the bytes could not be read or written.
inline constexpr int kKeptCopies = 9;
struct KeptCopy {
  std::string name;
  std::vector<std::string> dropped;
};
KeptCopy keepCopy(const std::string& path, const std::string& suffix);
// How a line says where keepCopy put the file: "the damaged file is kept as
// '<name>'", with the copies that made room for it.
std::string keptCopyText(const KeptCopy& kept);
// Wide text as an attribute value: escaped once, as well-formed UTF-8; tab,
// line feed and carriage return as character references, other control
// characters left out, lone surrogates and U+FFFE/U+FFFF as U+FFFD.
std::string attributeText(const std::wstring& text);

}  // namespace Engine::profileFiles
