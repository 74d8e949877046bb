#include "file/cRealFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Engine/LoadProfiler.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cError.h"

namespace Engine {

cRealFile::cRealFile(const std::string& name, std::uint32_t access, std::int32_t disposition) {
  if (!open(name, access, disposition)) throw cError("Can't open file \"" + name + "\".");
}

cRealFile::cRealFile(const std::wstring& name, std::uint32_t access, std::int32_t disposition) {
  if (!open(wideToUtf8(name), access, disposition))
    throw cError(L"Can't open file \"" + name + L"\".");
}

cRealFile* cRealFile::adopt(int descriptor) {
  auto* file = new cRealFile();
  file->m_fd = descriptor;
  return file;
}

cRealFile::~cRealFile() { close(); }

bool cRealFile::open(const std::string& path, std::uint32_t access, std::int32_t disposition) {
  int flags = O_RDONLY;
  const bool r = access & kFileAccessRead, w = access & kFileAccessWrite;
  if (r && w)
    flags = O_RDWR;
  else if (w)
    flags = O_WRONLY;
  if (disposition == kFileCreateAlways) flags |= O_CREAT | O_TRUNC;
  flags |= O_CLOEXEC;
  do {
    m_fd = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR);
  } while (m_fd < 0 && (errno == EAGAIN || errno == EINTR));
  return m_fd >= 0;
}

std::uint32_t cRealFile::getSize() {
  if (m_fd < 0) return 0;
  off_t here = ::lseek(m_fd, 0, SEEK_CUR);
  off_t end = ::lseek(m_fd, 0, SEEK_END);
  ::lseek(m_fd, here, SEEK_SET);
  return end < 0 ? 0 : static_cast<std::uint32_t>(end);
}

std::int32_t cRealFile::seek(std::int32_t offset, std::uint32_t origin) {
  if (m_fd < 0) return 0;
  int whence = origin == kSeekCur ? SEEK_CUR : origin == kSeekEnd ? SEEK_END : SEEK_SET;
  return static_cast<std::int32_t>(::lseek(m_fd, offset, whence));
}

std::uint32_t cRealFile::read(void* dest, std::uint32_t count) {
  if (m_fd < 0) return 0;
  const std::int64_t start = getCurrentTimeMs();
  std::uint32_t done = 0;
  while (done < count) {
    ssize_t n = ::read(m_fd, static_cast<char*>(dest) + done, count - done);
    if (n > 0) {
      done += static_cast<std::uint32_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EAGAIN && errno != EINTR) {
      break;
    }
  }
  LoadProfile& p = loadProfiler();
  p.readCount += 1;
  p.readTime += static_cast<std::uint32_t>(getCurrentTimeMs() - start);
  p.readSize += done;
  return done;
}

std::uint32_t cRealFile::write(const void* src, std::uint32_t count) {
  if (m_fd < 0) return 0;
  std::uint32_t done = 0;
  while (done < count) {
    ssize_t n = ::write(m_fd, static_cast<const char*>(src) + done, count - done);
    if (n > 0) {
      done += static_cast<std::uint32_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EAGAIN && errno != EINTR) {
      break;
    }
  }
  return done;
}

void cRealFile::close() {
  if (m_fd < 0) return;
  // After a close that fails with EINTR the descriptor state is unspecified on
  // Linux and already released; closing again could hit a reused descriptor.
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace Engine
