// gfxParticleFile: the particle kit's file reader over the engine's files
// (data folder, packs, user folder). Counts the bytes moved as its position.
#pragma once

#include <cstdint>

#include "Platform/pfParticles.h"

namespace Engine {
class iFile;
}

class gfxParticleFile : public pf::particles::iFileReader {
 public:
  // Opens the named file when a name is given.
  explicit gfxParticleFile(const char* fileName = nullptr);
  ~gfxParticleFile() override;

  std::uint32_t read(void* buffer, std::uint32_t count) override;
  std::uint32_t write(const void* buffer, std::uint32_t count) override;
  // Origins 1 (current) and 2 (end), anything else the start; -1 with no file.
  // The position counter moves by the offset when the file's seek answers 0.
  std::int32_t seek(std::int32_t offset, int origin) override;
  std::int32_t tell() override { return m_position; }
  bool isOpen() override { return m_file != nullptr; }
  // Closes any file held, then opens the name for reading; false (logged)
  // when it is not there or cannot be opened.
  bool open(const char* fileName);

 private:
  void close();

  Engine::iFile* m_file = nullptr;
  std::int32_t m_position = 0;
};
