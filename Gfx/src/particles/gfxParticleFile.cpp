/*
 * Wraps one engine file handle so that particle data can be read, written and repositioned through
 * it. The constructor or open() gets the handle from the file manager, read() and write() forward
 * to it and advance m_position by the count actually moved, and close() or the destructor deletes
 * it. With no file open the transfers return 0 and seek() returns -1.
 */
#include "Gfx/particles/gfxParticleFile.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"

gfxParticleFile::gfxParticleFile(const char* fileName) {
  if (fileName) open(fileName);
}

gfxParticleFile::~gfxParticleFile() { close(); }

void gfxParticleFile::close() {
  delete m_file;
  m_file = nullptr;
}

bool gfxParticleFile::open(const char* fileName) {
  // Closing first means a failed open leaves no file at all, rather than the previous one.
  close();
  m_position = 0;
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (!fileName || !files) return false;
  try {
    m_file = files->openRead(fileName, Engine::kFileAccessRead);
  } catch (...) {
    // A missing or unreadable file: the effect is simply not loadable.
    Engine::debugPrint("(EE) Particle file '%s' can't be opened.", fileName);
    m_file = nullptr;
  }
  return m_file != nullptr;
}

std::uint32_t gfxParticleFile::read(void* buffer, std::uint32_t count) {
  if (!m_file) return 0;
  const std::uint32_t n = m_file->read(buffer, count);
  m_position += static_cast<std::int32_t>(n);
  return n;
}

std::uint32_t gfxParticleFile::write(const void* buffer, std::uint32_t count) {
  if (!m_file) return 0;
  const std::uint32_t n = m_file->write(buffer, count);
  m_position += static_cast<std::int32_t>(n);
  return n;
}

std::int32_t gfxParticleFile::seek(std::int32_t offset, int origin) {
  if (!m_file) return -1;
  // Only 1 and 2 are special; any other origin counts from the start.
  const std::uint32_t o = origin == 1   ? Engine::kSeekCur
                          : origin == 2 ? Engine::kSeekEnd
                                        : Engine::kSeekSet;
  const std::int32_t r = m_file->seek(offset, o);
  if (r == 0) m_position += offset;
  return r;
}
