// Questions asked of the stored profile list without a profile object and
// without touching the value store: is "profiles.xml" there, does it parse,
// whom does it name as the current user, does that user's file exist.
#pragma once

#include <string>
#include <vector>

namespace Engine {

bool isProfileListPresent();
bool isProfileListBackupPresent();
// Reads "CurrentUser" of the list (of its backup when `useBackup` is not
// empty) into `out` and returns it; empty when the file is absent, and then
// neither flag is touched. `listReadable` tells whether the file parsed; when
// it did not, the name comes from a backup that parses, if any.
// `profileFileExists` tells whether the file of the profile listed under
// exactly that name exists, or its backup (which the profile then loads).
// Both flag pointers may be null.
std::string& readCurrentProfileName(std::string& out, bool* listReadable, bool* profileFileExists,
                                    const std::string& useBackup);
// The file of the profile the list (or, when it does not parse, its backup)
// gives that name ("<profiles folder><ID>.xml"); empty when neither lists it.
std::string listedProfileFile(const std::string& name);
// The names the list (or, when it does not parse, its backup) gives a
// profile whose file or its backup is there, in list order; `except` left out.
std::vector<std::string> listedProfilesWithFiles(const std::string& except = "");
// Copies the backup list over "profiles.xml" when the backup parses.
void restoreProfileListFromBackup(bool* listReadable, bool* profileFileExists);

// Before any profile object exists: when "profiles.xml" cannot be used as it
// stands (missing while profile files are there, damaged, listing an ID or a
// name twice, naming a current user it does not list, lacking a profile file
// of the folder), writes the list found again from its backup or mended
// from the profile files, each file under exactly one name, with one "(WW) "
// line. True when it wrote a list; nothing happens while a profile
// object lives (its list is the one that counts).
bool repairProfileList();

}  // namespace Engine
