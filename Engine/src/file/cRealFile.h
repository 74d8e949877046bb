#pragma once

#include <string>

#include "Engine/iFile.h"

namespace Engine {

// A file on disk through a POSIX descriptor, opened untranslated. The access
// bits and dispositions are those of iFile.h. A file that cannot be opened
// throws the engine error "Can't open file \"<name>\".". `seek` returns the
// new position (-1 on failure).
class cRealFile : public iFile {
 public:
  cRealFile(const std::string& name, std::uint32_t access, std::int32_t disposition);
  cRealFile(const std::wstring& name, std::uint32_t access, std::int32_t disposition);
  // Takes over a descriptor that is already open (the file manager opens user
  // files itself, without following links).
  static cRealFile* adopt(int descriptor);
  ~cRealFile() override;

  std::uint32_t getSize() override;
  std::int32_t seek(std::int32_t offset, std::uint32_t origin) override;
  std::uint32_t read(void* dest, std::uint32_t count) override;
  std::uint32_t write(const void* src, std::uint32_t count) override;
  void close() override;

 private:
  cRealFile() = default;
  bool open(const std::string& path, std::uint32_t access, std::int32_t disposition);
  int m_fd = -1;
};

}  // namespace Engine
