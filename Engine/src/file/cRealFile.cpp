/*
 * Carries the iFile calls onto one POSIX descriptor through the pf helpers. A constructor opens it
 * or throws, adopt takes one over, and close sets m_fd to -1, after which the other calls return
 * zero without touching the disk. Reads add their time and byte counts to the shared load profile.
 */
#include "file/cRealFile.h"

#include "Engine/LoadProfiler.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cError.h"
#include "Platform/pfFiles.h"

namespace Engine {

cRealFile::cRealFile(const std::string& name, std::uint32_t access, std::int32_t disposition) {
  if (!open(name, access, disposition)) throw cError("Can't open file \"" + name + "\".");
}

cRealFile::cRealFile(const std::wstring& name, std::uint32_t access, std::int32_t disposition) {
  if (!open(wideToUtf8(name), access, disposition))
    throw cError(L"Can't open file \"" + name + L"\".");
}

// The caller owns the returned object, which from here on closes the descriptor.
cRealFile* cRealFile::adopt(int descriptor) {
  auto* file = new cRealFile();
  file->m_fd = descriptor;
  return file;
}

cRealFile::~cRealFile() { close(); }

bool cRealFile::open(const std::string& path, std::uint32_t access, std::int32_t disposition) {
  unsigned how = 0;
  if (access & kFileAccessRead) how |= pf::kOpenRead;
  if (access & kFileAccessWrite) how |= pf::kOpenWrite;
  // Only this disposition creates or empties a file; any other value opens what exists.
  if (disposition == kFileCreateAlways) how |= pf::kOpenCreate | pf::kOpenTruncate;
  m_fd = pf::openFile(path, how);
  return m_fd >= 0;
}

std::uint32_t cRealFile::getSize() {
  if (m_fd < 0) return 0;
  const std::int64_t end = pf::fileLength(m_fd);
  return end < 0 ? 0 : static_cast<std::uint32_t>(end);
}

std::int32_t cRealFile::seek(std::int32_t offset, std::uint32_t origin) {
  if (m_fd < 0) return 0;
  // An origin that is neither current nor end counts from the start.
  const pf::SeekFrom from = origin == kSeekCur   ? pf::SeekFrom::Current
                            : origin == kSeekEnd ? pf::SeekFrom::End
                                                 : pf::SeekFrom::Start;
  return static_cast<std::int32_t>(pf::seekFile(m_fd, offset, from));
}

std::uint32_t cRealFile::read(void* dest, std::uint32_t count) {
  if (m_fd < 0) return 0;
  const std::int64_t start = getCurrentTimeMs();
  const auto done = static_cast<std::uint32_t>(pf::readFile(m_fd, dest, count));
  LoadProfile& p = loadProfiler();
  p.readCount += 1;
  p.readTime += static_cast<std::uint32_t>(getCurrentTimeMs() - start);
  p.readSize += done;
  return done;
}

std::uint32_t cRealFile::write(const void* src, std::uint32_t count) {
  if (m_fd < 0) return 0;
  return static_cast<std::uint32_t>(pf::writeFile(m_fd, src, count));
}

void cRealFile::close() {
  // Lets the destructor run after an explicit close without closing the descriptor twice; its
  // number may belong to another file by then.
  if (m_fd < 0) return;
  pf::closeFile(m_fd);
  m_fd = -1;
}

}  // namespace Engine
