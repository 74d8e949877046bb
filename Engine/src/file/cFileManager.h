#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/iFileManager.h"
#include "file/cZipFile.h"

namespace Engine {

class cRealFile;

// One place that holds a file: a loose data file (empty container), a loose
// user file ("#common#") or an entry of the pack named by `container`.
struct FileIndexEntry {
  std::string container;
  std::int32_t inDataFolder = 0;  // pack entries: pack lies in the data folder
  // Loose files: the relative path with the letter case found on disk (the key
  // is lower-cased, the file system is not). Pack entries: the stored name.
  std::string diskName;
  PackEntryPos pos;  // pack entries only
};

// The file service (see iFileManager.h). The user folder's name comes from
// "sys/constants.xml" (see AppFolderName.h); construction throws "No game
// data in ..." when the data folder is missing or holds no file.
class cFileManager : public iFileManager {
 public:
  static constexpr const char* kUserContainer = "#common#";

  // `rootFolder` holds the "data" folder; `packExtension` without the dot.
  cFileManager(const std::wstring& rootFolder, const std::string& packExtension,
               PackFilter packFilter = {});
  ~cFileManager() override;

  const std::wstring& getDataFolder() const override { return m_dataFolder; }
  const std::wstring& getUserFolder() const override { return m_userFolder; }
  iFile* openDiskFileW(const std::wstring& path, bool create) override;
  bool diskFileExistsW(const std::wstring& path) override;
  void listFolder(const std::wstring& folder, std::vector<std::wstring>& out,
                  bool recursive) override;
  void moveFileW(const std::wstring& source, const std::wstring& target) override;
  void copyFileW(const std::wstring& from, const std::wstring& to) override;
  iFile* openDiskFile(const std::string& path, bool create) override;
  iFile* openRead(const std::string& name, const std::uint32_t& access = kFileAccessRead) override;
  iFile* openWrite(const std::string& name, bool create = true) override;
  bool deleteFile(const std::string& name) override;
  bool fileExists(const std::string& name) override;
  bool diskFileExists(const std::string& path) override;
  bool isUserFile(const std::string& name) override;
  void findFiles(const std::string& text, std::vector<std::string>& out, bool prefix) override;
  void listUserFolder(const std::string& subFolder, std::vector<std::string>& out) override;
  void moveFile(const std::string& source, const std::string& target,
                bool keepCached = false) override;
  void copyFile(const std::string& from, const std::string& to) override;

  // Relative names (UTF-8, case as found) of the files under a folder. In the
  // user folder (`user`) links are left out with a "(WW) " line: a link
  // planted there must not make the game read a file from elsewhere.
  void scanFolder(const std::wstring& folder, std::vector<std::string>& out, bool recursive,
                  bool user = false);
  void registerNames(const std::vector<std::string>& names, const std::string& container);

  // True when a name written, moved or deleted in the user folder stays inside
  // it: relative, no empty, "." or ".." segment.
  static bool isSafeUserName(const std::string& name);

  // Where an indexed name resolves (null when it is not indexed); for tests
  // and tools.
  const FileIndexEntry* findEntry(const std::string& name) const;

 private:
  using Index = std::map<std::string, FileIndexEntry>;
  void listEntries(const std::wstring& folder, std::vector<std::wstring>& out, bool recursive,
                   bool user);
  // A user file opened below the user folder without following any link
  // (see pfFiles.h); throws the "Can't open file" text.
  cRealFile* openUserFile(const std::string& relative, std::uint32_t access, bool create);
  // The pack callbacks: the default ones for the data folder, the user
  // folder's own (no link followed) for its packs.
  const PackIoTable* packIo(std::int32_t inDataFolder) const;
  void readPack(Index& target, const std::wstring& baseFolder, const std::string& packName,
                std::int32_t inDataFolder);

  std::wstring m_dataFolder;
  std::wstring m_userFolder;
  Index m_index;
  Index m_baseIndex;
  std::set<std::string> m_packs;
  std::string m_packExtension;
  PackFilter m_packFilter;
  std::string m_dataFolder8;  // the two folders in UTF-8, for the POSIX calls
  std::string m_userFolder8;
  std::unique_ptr<UserPackIo> m_userPackIo;  // opens the user folder's packs
};

}  // namespace Engine
