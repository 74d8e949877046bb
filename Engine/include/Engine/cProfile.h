// Engine::cProfile: the one live player profile and the value store behind it.
//
// The value store holds the current profile's named values of thirteen types
// (see ProfileValueTypes below); it lives for the whole run and is reachable
// through the static operations without a profile object. The profile object
// decides which profile is loaded: constructing it reads "profiles.xml" and
// the profile's own file from the profiles folder of the user folder (with
// the ".backup" fallback), destroying it saves both and empties the store.
// Every file is written to a temporary name and renamed over the old one, and
// a file that does not parse never replaces a good backup.
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Engine/DXColor.h"
#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"

namespace Engine {

class iXML;

// The C++ type of each stored value type, in the store's type order:
//   "Float" float, "Double" double, "Int" int, "UInt" unsigned,
//   "Long" long, "ULong" unsigned long, "LongLong" long long,
//   "DXColor" DXColor, "Bool" bool, "UInt16" std::uint16_t,
//   "Vector2" cVector2, "String" std::string (UTF-8), "WString" std::wstring.
// Long and ULong hold 32-bit values, as the files expect.
template <class T>
concept ProfileValueType = std::same_as<T, float> || std::same_as<T, double> ||
    std::same_as<T, int> || std::same_as<T, unsigned> || std::same_as<T, long> ||
    std::same_as<T, unsigned long> || std::same_as<T, long long> || std::same_as<T, DXColor> ||
    std::same_as<T, bool> || std::same_as<T, std::uint16_t> || std::same_as<T, cVector2> ||
    std::same_as<T, std::string> || std::same_as<T, std::wstring>;

using ProfileCallback = void (*)();

// The values of a profile file by type and name ({"Int", "stars"}), as their
// texts.
using ProfileValues = std::map<std::pair<std::string, std::string>, std::string>;
// Says what loading a backup in a damaged file's place costs the player, in
// a clause that follows "which" in the line that says it ("loses 75 stars
// (210 become 135)", "may lose whatever ..."); empty when it costs nothing.
// `damaged`: what the damaged file still tells (null when it tells nothing);
// `loaded`: what is loaded instead. `taken` names the values of `loaded`
// that came from the backup while the rest are the file's (null when the
// backup is loaded whole); the callback may change those values in `loaded`
// so that they agree with the rest, and then says so in the clause too.
using ProfileLossCallback = std::string (*)(const ProfileValues* damaged, ProfileValues& loaded,
                                            const std::vector<std::string>* taken);

class cProfile : public cSingleton<cProfile> {
 public:
  // Constructs and loads the named profile (UTF-8, or wide text converted to
  // UTF-8), registering it when the list does not hold it. Throws
  // "Object already exist." when a profile object exists. Write failures
  // while loading are logged, not thrown.
  explicit cProfile(const std::string& name);
  explicit cProfile(const std::wstring& name);
  // Saves (unless deleted or discarding changes), then empties the store.
  // Write failures are logged.
  virtual ~cProfile();
  virtual bool isDiscardingChanges() { return m_discardChanges; }
  virtual void setDiscardChanges(const bool& discard) { m_discardChanges = discard; }

  void loadProfileList();
  // For a reader that finds a loaded value the game never writes (`why`
  // says which): when this profile's backup is sound, its values replace the
  // store and the backup replaces the file (the damaged one is kept aside),
  // with one line naming the file; true then. Done once per load.
  bool loadBackupInstead(const std::string& why);
  // Write "profiles.xml" (only when the list changed) / this profile's file.
  // These throw the file manager's text when a file cannot be written; the
  // files on disk are then unchanged.
  void saveProfileList();
  void saveProfile();
  void saveAll();
  // Removes the profile from the list and deletes every file of the profiles
  // folder carrying its ID, unless another listed profile has that ID or its
  // file records another owner (the files are then kept, with a line). Afterwards this object names
  // the first remaining profile but saves nothing more: it is only fit to be destroyed.
  void deleteProfile(const std::string& name);
  // Appends every listed name in ascending byte order.
  void getProfileNames(std::vector<std::string>& out) const;
  // The 8-digit ID text of this profile; throws "ProfileID error." when the
  // name is not listed.
  std::string getProfileId() const;
  const std::string& getName() const { return m_name; }
  std::size_t getProfileCount() const { return m_headers.size(); }
  bool isDeleted() const { return m_deleted; }

  // The two process-wide callbacks (null until set): reset applies a new
  // profile's defaults to the store; corrupted tells the game that a profile
  // could not be read from its file nor from its backup.
  static void setResetCallback(ProfileCallback callback);
  static void setCorruptedCallback(ProfileCallback callback);
  // The game state's judge of what a backup loaded instead costs (null until
  // set: the lines then name the values only).
  static void setLossCallback(ProfileLossCallback callback);

  // Value store -------------------------------------------------------------
  // An absent name is added with the type's zero value (and so saved later).
  template <ProfileValueType T>
  static T getValue(const std::string& name);
  template <ProfileValueType T>
  static bool hasValue(const std::string& name);
  // How many values of the type the store holds (a bound for counts read
  // back from a file, which may be damaged).
  template <ProfileValueType T>
  static std::size_t countValues();
  template <ProfileValueType T>
  static void setValue(const std::string& name, const T& value);
  template <ProfileValueType T>
  static void clearValues();
  // The type text written into the files ("Int", "Vector2", ...).
  template <ProfileValueType T>
  static const std::string& getTypeName();
  // One entry line per value of the type, in ascending name order.
  template <ProfileValueType T>
  static void writeEntries(std::ostream& out);
  // Converts the value text (UTF-8, as the XML reader delivered it) and stores it.
  template <ProfileValueType T>
  static void setFromText(const std::string& name, const std::string& text);

  static void clearAllValues();
  // Stores one entry; a type text that is not one of the thirteen (exact,
  // case-sensitive) is ignored.
  static void readEntry(const std::string& type, const std::string& name, const std::string& value);
  // The whole store as the text of a profile file.
  static std::string renderProps();
  // Reads every child element of a props document's root into the store.
  // `file` names the document in the warnings: a number type whose text is
  // not one number, and a name given twice (the first entry is kept).
  static void readProps(iXML& root, const std::string& file = {});
  static void dumpValues();

 private:
  void registerNewProfile();
  // The profile IDs the file names of the profiles folder begin with; a new
  // ID is none of them, so no file of another profile is reused.
  std::set<std::uint32_t> idsOnDisk() const;
  bool readProfileListWithRecovery(const std::string& folder);
  void readProfileList(iXML& list);
  // Takes a list read or recovered by the list reader.
  void takeList(std::uint32_t nextId, std::string currentUser, bool nowPlaying,
                std::map<std::string, std::uint32_t> headers);
  std::string renderProfileList() const;
  void logFailure(const char* what) const;

  bool m_nowPlaying = false;
  std::string m_currentUser;
  std::string m_name;
  std::uint32_t m_nextId = 1;
  std::map<std::string, std::uint32_t> m_headers;
  bool m_listChanged = false;
  bool m_deleted = false;
  bool m_backupTried = false;
  bool m_discardChanges = false;
};

// The live profile object, or null.
inline cProfile* getProfileInstance() { return cProfile::getInstance(); }
// Constants value "profiles" of group "game", with "/" appended when not empty
// and not ending in "/"; relative to the user folder. A value that is not one
// plain folder name (".." or a path) is logged as "(EE) " and "profiles/" is
// used instead.
std::string getProfilesFolder();
// Decimal, at least 8 digits, zero-padded ("00000001").
std::string profileIdToText(std::uint32_t id);

}  // namespace Engine
