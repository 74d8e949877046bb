#pragma once

#include <memory>
#include <string>

#include "Engine/iFile.h"

namespace Engine {

// The signed user-file form: "SECF" followed by the payload, each payload byte
// i stored XOR kScrambleKey[i % 4]. Reading a signed file yields the plain
// payload; writing into an empty file writes the signature first, so every file
// the file manager creates is stored signed. Unsigned content that is not empty
// is read and written unchanged. Positions are those of the inner file and
// count the signature (payload byte i lies at position i + 4).
class cCryptFile : public iFile {
 public:
  // The engine's scramble key: any fixed value works, but files written with
  // one key read back only with the same key, so it never changes.
  static constexpr unsigned char kScrambleKey[4] = {0x5A, 0xC3, 0x96, 0x3B};
  static constexpr unsigned char kSignature[4] = {'S', 'E', 'C', 'F'};

  // Takes ownership of the inner file, which must be readable even for writing
  // (every write first tests the signature).
  explicit cCryptFile(iFile* inner);
  // Opens a cRealFile with these arguments as the inner file (throws as it does).
  cCryptFile(const std::string& name, std::uint32_t access, std::int32_t disposition);
  cCryptFile(const std::wstring& name, std::uint32_t access, std::int32_t disposition);
  ~cCryptFile() override;

  std::uint32_t getSize() override;
  std::int32_t seek(std::int32_t offset, std::uint32_t origin) override;
  std::uint32_t read(void* dest, std::uint32_t count) override;
  std::uint32_t write(const void* src, std::uint32_t count) override;
  void close() override;
  bool isSigned() override;

 private:
  std::unique_ptr<iFile> m_inner;
};

}  // namespace Engine
