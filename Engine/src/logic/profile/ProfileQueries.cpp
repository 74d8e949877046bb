#include "Engine/ProfileQueries.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cProfile.h"
#include "logic/profile/ListMending.h"
#include "logic/profile/ProfileFiles.h"
#include "logic/profile/ProfileList.h"

namespace Engine {

namespace {

std::string listPath() { return getProfilesFolder() + "profiles.xml"; }
std::string backupPath() { return listPath() + ".backup"; }

}  // namespace

bool isProfileListPresent() { return profileFiles::exists(listPath()); }

bool isProfileListBackupPresent() { return profileFiles::exists(backupPath()); }

std::string& readCurrentProfileName(std::string& out, bool* listReadable, bool* profileFileExists,
                                    const std::string& useBackup) {
  out.clear();
  const bool fromBackup = !useBackup.empty();
  if (!(fromBackup ? isProfileListBackupPresent() : isProfileListPresent())) return out;
  auto doc = profileFiles::openDocument(fromBackup ? backupPath() : listPath());
  if (listReadable) *listReadable = doc != nullptr;
  // A damaged list still names its player through a backup that parses, so
  // the game goes on with that player's profile.
  if (!doc && !fromBackup) doc = profileFiles::openDocument(backupPath());
  if (doc) out = wideToUtf8(doc->getAttribute("CurrentUser"));
  if (profileFileExists) {
    *profileFileExists = false;
    const int count = doc ? doc->getChildCount() : 0;
    for (int i = 0; i < count; ++i) {
      iXML* child = nullptr;
      if (!doc->getChildAt(i, child, nullptr) || !child) break;
      if (wideToUtf8(child->getAttribute("Name")) != out) continue;
      unsigned id = 0;
      parseUIntW(id, child->getAttribute("ID"));
      // A profile whose file is gone but whose backup is there loads from
      // the backup: it is not missing.
      const std::string path = getProfilesFolder() + profileIdToText(id) + ".xml";
      *profileFileExists = profileFiles::exists(path) || profileFiles::exists(path + ".backup");
      break;
    }
  }
  return out;
}

std::string listedProfileFile(const std::string& name) {
  std::string whyNot;  // a list that does not parse has been named already
  auto doc = profileFiles::openDocument(listPath(), &whyNot);
  if (!doc) doc = profileFiles::openDocument(backupPath(), &whyNot);
  if (!doc) return {};
  for (const profileList::Entry& entry : profileList::readEntries(*doc))
    if (entry.name == name && entry.id)
      return getProfilesFolder() + profileIdToText(*entry.id) + ".xml";
  return {};
}

std::vector<std::string> listedProfilesWithFiles(const std::string& except) {
  std::vector<std::string> names;
  std::string whyNot;  // a list that does not parse has been named already
  auto doc = profileFiles::openDocument(listPath(), &whyNot);
  if (!doc) doc = profileFiles::openDocument(backupPath(), &whyNot);
  if (!doc) return names;
  for (const profileList::Entry& entry : profileList::readEntries(*doc)) {
    if (!entry.id || entry.name == except) continue;
    const std::string path = getProfilesFolder() + profileIdToText(*entry.id) + ".xml";
    if (profileFiles::exists(path) || profileFiles::exists(path + ".backup"))
      names.push_back(entry.name);
  }
  return names;
}

void restoreProfileListFromBackup(bool* listReadable, bool* profileFileExists) {
  std::string name;
  readCurrentProfileName(name, listReadable, profileFileExists, "backup");
  if (listReadable && *listReadable) profileFiles::copyOver(backupPath(), listPath());
}

bool repairProfileList() {
  if (cProfile::getInstance()) return false;
  profileList::StoredList list;
  bool corrupted = false;
  std::vector<profileList::Guess> guesses;
  const profileList::eListSource source =
      profileList::load(getProfilesFolder(), list, corrupted, &guesses);
  if (source == profileList::eListSource::kNone || source == profileList::eListSource::kList)
    return false;
  // Before the list is written: a mended list that reads well is taken as it
  // stands from then on, so the files must already say where it guessed.
  profileList::recordGuesses(getProfilesFolder(), guesses);
  // The damaged list is not made the backup: the backup may be the one whole
  // copy left.
  try {
    profileFiles::replaceFile(listPath(), profileList::render(list));
  } catch (const std::exception& error) {
    debugPrint("(EE) The mended profile list could not be written: %s", error.what());
  } catch (const std::string& error) {
    debugPrint("(EE) The mended profile list could not be written: %s", error.c_str());
  }
  return true;
}

}  // namespace Engine
