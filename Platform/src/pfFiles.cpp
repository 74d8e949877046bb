// Files below a trusted folder. Each folder on the way is opened with openat
// and O_NOFOLLOW from the descriptor of the one before it, so what a name
// means cannot change between a check and its use: a link put in place at
// any moment makes the open fail instead of being followed.
#include "Platform/pfFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace pf {

namespace {

constexpr mode_t kPrivateFolder = S_IRWXU;          // 0700
constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;  // 0600

FileReadObserver& readObserver() {
  static FileReadObserver observer;
  return observer;
}

void tellRead(unsigned how, const std::string& path) {
  if (readObserver() && (how & kOpenRead) && !(how & kOpenWrite)) readObserver()(path);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  void reset(int fd) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
  }
  int release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

 private:
  int m_fd;
};

int retryOpenAt(int folder, const char* name, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::openat(folder, name, flags | O_CLOEXEC, mode);
  } while (fd < 0 && (errno == EINTR || errno == EAGAIN));
  return fd;
}

// The parts of a relative name; false when one is empty, "." or "..".
bool splitName(const std::string& relative, std::vector<std::string>& parts) {
  parts.clear();
  if (relative.empty() || relative.front() == '/' || relative.find('\0') != std::string::npos)
    return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = relative.find('/', start);
    parts.push_back(relative.substr(start, end == std::string::npos ? end : end - start));
    const std::string& part = parts.back();
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

bool isLinkAt(int folder, const std::string& name) {
  struct stat st {};
  return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Opens the folder `name` inside `folder` without following a link. With
// `create`, a missing folder is made and a link in its place is replaced.
int openSubFolder(int folder, const std::string& name, bool create, bool* replacedLink) {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW;
  int fd = retryOpenAt(folder, name.c_str(), flags);
  if (fd >= 0 || !create) return fd;
  if ((errno == ELOOP || errno == ENOTDIR) && isLinkAt(folder, name)) {
    if (::unlinkat(folder, name.c_str(), 0) != 0) return -1;
    if (replacedLink) *replacedLink = true;
    errno = ENOENT;
  }
  if (errno != ENOENT) return -1;
  if (::mkdirat(folder, name.c_str(), kPrivateFolder) != 0 && errno != EEXIST) return -1;
  return retryOpenAt(folder, name.c_str(), flags);
}

// The folder that holds the last part of `parts`, opened below `root`.
int openParent(const std::string& root, const std::vector<std::string>& parts, bool create,
               bool* replacedLink) {
  Descriptor folder(retryOpenAt(AT_FDCWD, root.c_str(), O_RDONLY | O_DIRECTORY));
  for (std::size_t i = 0; folder.get() >= 0 && i + 1 < parts.size(); ++i)
    folder.reset(openSubFolder(folder.get(), parts[i], create, replacedLink));
  return folder.release();
}

// Checks that an open file is a regular one (for writing, one with no other
// name: EMLINK otherwise) and switches blocking back on.
bool checkOpened(int fd, bool write) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  if (write && st.st_nlink > 1) {
    errno = EMLINK;
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

int openFileAt(int folder, const std::string& name, unsigned how, bool* replacedLink) {
  int flags = O_NOFOLLOW | O_NONBLOCK;  // a planted pipe must not hold the open
  const bool write = how & kOpenWrite;
  flags |= write ? ((how & kOpenRead) ? O_RDWR : O_WRONLY) : O_RDONLY;
  if (how & kOpenAppend) flags |= O_APPEND;
  const bool create = write && (how & kOpenCreate);
  if (create) flags |= O_CREAT;

  Descriptor fd(retryOpenAt(folder, name.c_str(), flags, kPrivateFile));
  if (fd.get() < 0 && create && errno == ELOOP && isLinkAt(folder, name)) {
    if (::unlinkat(folder, name.c_str(), 0) != 0) return -1;
    if (replacedLink) *replacedLink = true;
    fd.reset(retryOpenAt(folder, name.c_str(), flags | O_EXCL, kPrivateFile));
  }
  if (fd.get() < 0) return -1;
  if (!checkOpened(fd.get(), write)) {
    // A second name for the same file may lie anywhere: writing goes to a
    // new file of our own instead.
    if (!(create && errno == EMLINK)) return -1;
    fd.reset(-1);
    if (::unlinkat(folder, name.c_str(), 0) != 0) return -1;
    fd.reset(retryOpenAt(folder, name.c_str(), flags | O_EXCL, kPrivateFile));
    if (fd.get() < 0 || !checkOpened(fd.get(), write)) return -1;
  }
  // Only now, with the file known to be ours alone, is it emptied.
  if (write && (how & kOpenTruncate) && ::ftruncate(fd.get(), 0) != 0) return -1;
  if (write) ::fchmod(fd.get(), kPrivateFile);  // fails harmlessly on a file not ours
  return fd.release();
}

}  // namespace

int openBelow(const std::string& root, const std::string& relative, unsigned how,
              bool* replacedLink) {
  if (replacedLink) *replacedLink = false;
  std::vector<std::string> parts;
  if (!splitName(relative, parts)) {
    errno = EINVAL;
    return -1;
  }
  const bool create = (how & kOpenWrite) && (how & kOpenCreate);
  Descriptor folder(openParent(root, parts, create, replacedLink));
  if (folder.get() < 0) return -1;
  const int fd = openFileAt(folder.get(), parts.back(), how, replacedLink);
  if (fd >= 0) tellRead(how, root + (root.ends_with('/') ? "" : "/") + relative);
  return fd;
}

void setFileReadObserver(FileReadObserver observer) { readObserver() = std::move(observer); }

bool removeBelow(const std::string& root, const std::string& relative) {
  std::vector<std::string> parts;
  if (!splitName(relative, parts)) {
    errno = EINVAL;
    return false;
  }
  Descriptor folder(openParent(root, parts, false, nullptr));
  return folder.get() >= 0 && ::unlinkat(folder.get(), parts.back().c_str(), 0) == 0;
}

bool replaceBelow(const std::string& root, const std::string& from, const std::string& to,
                  bool* replacedLink) {
  if (replacedLink) *replacedLink = false;
  std::vector<std::string> source, target;
  if (!splitName(from, source) || !splitName(to, target)) {
    errno = EINVAL;
    return false;
  }
  Descriptor sourceFolder(openParent(root, source, false, nullptr));
  if (sourceFolder.get() < 0) return false;
  // The data reaches the disk before the new name does; a link being moved
  // (itself, not what it names) has no data of its own.
  {
    Descriptor file(
        retryOpenAt(sourceFolder.get(), source.back().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
    if (file.get() >= 0) {
      struct stat st {};
      if (::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode) && ::fsync(file.get()) != 0)
        return false;
    } else if (errno != ELOOP) {
      return false;
    }
  }
  Descriptor targetFolder(openParent(root, target, true, replacedLink));
  if (targetFolder.get() < 0) return false;
  if (::renameat(sourceFolder.get(), source.back().c_str(), targetFolder.get(),
                 target.back().c_str()) != 0)
    return false;
  // The rename itself is on disk once the folders are.
  ::fsync(targetFolder.get());
  struct stat a {
  }, b{};
  if (::fstat(sourceFolder.get(), &a) == 0 && ::fstat(targetFolder.get(), &b) == 0 &&
      (a.st_dev != b.st_dev || a.st_ino != b.st_ino))
    ::fsync(sourceFolder.get());
  return true;
}

std::FILE* openPrivateLog(const std::string& folder, const std::string& name, bool truncate) {
  const int fd = openBelow(
      folder, name, kOpenWrite | kOpenCreate | kOpenAppend | (truncate ? kOpenTruncate : 0u));
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

bool keepPreviousFile(const std::string& folder, const std::string& name,
                      const std::string& previous) {
  std::vector<std::string> from, to;
  if (!splitName(name, from) || !splitName(previous, to) || from.size() != 1 || to.size() != 1 ||
      name == previous) {
    errno = EINVAL;
    return false;
  }
  Descriptor dir(retryOpenAt(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY));
  if (dir.get() < 0) return false;
  Descriptor file(retryOpenAt(dir.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
  struct stat st {};
  const bool opened = file.get() >= 0 && ::fstat(file.get(), &st) == 0;
  if (opened && S_ISREG(st.st_mode) && st.st_nlink == 1) {
    ::fchmod(file.get(), kPrivateFile);
    if (::renameat(dir.get(), name.c_str(), dir.get(), previous.c_str()) == 0) {
      // What was renamed is the file checked above, unless the name was
      // swapped in between: then the stranger goes.
      struct stat moved {};
      if (::fstatat(dir.get(), previous.c_str(), &moved, AT_SYMLINK_NOFOLLOW) == 0 &&
          moved.st_dev == st.st_dev && moved.st_ino == st.st_ino)
        return true;
      ::unlinkat(dir.get(), previous.c_str(), 0);
      errno = EEXIST;
      return false;
    }
  } else if ((!opened && errno == ELOOP && isLinkAt(dir.get(), name)) ||
             (opened && S_ISREG(st.st_mode) && st.st_nlink > 1)) {
    ::unlinkat(dir.get(), name.c_str(), 0);
  }
  // A folder standing there is left alone (unlinkat refuses it).
  ::unlinkat(dir.get(), previous.c_str(), 0);
  return false;
}

int openFile(const std::string& path, unsigned how) {
  const bool r = how & kOpenRead, w = how & kOpenWrite;
  int flags = r && w ? O_RDWR : w ? O_WRONLY : O_RDONLY;
  if (how & kOpenCreate) flags |= O_CREAT;
  if (how & kOpenTruncate) flags |= O_TRUNC;
  if (how & kOpenAppend) flags |= O_APPEND;
  flags |= O_CLOEXEC;
  int fd;
  do {
    fd = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR);
  } while (fd < 0 && (errno == EAGAIN || errno == EINTR));
  if (fd >= 0) tellRead(how, path);
  return fd;
}

bool canOpenForReading(const std::string& path) {
  const int fd = openFile(path, kOpenRead);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::int64_t seekFile(int fd, std::int64_t offset, SeekFrom from) {
  const int whence = from == SeekFrom::Current ? SEEK_CUR
                     : from == SeekFrom::End   ? SEEK_END
                                               : SEEK_SET;
  return ::lseek(fd, static_cast<off_t>(offset), whence);
}

std::int64_t fileLength(int fd) {
  const off_t here = ::lseek(fd, 0, SEEK_CUR);
  const off_t end = ::lseek(fd, 0, SEEK_END);
  ::lseek(fd, here, SEEK_SET);
  return end;
}

std::size_t readFile(int fd, void* dest, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, static_cast<char*>(dest) + done, count - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n == 0 || (errno != EAGAIN && errno != EINTR))
      break;
  }
  return done;
}

std::size_t writeFile(int fd, const void* src, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, static_cast<const char*>(src) + done, count - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n == 0 || (errno != EAGAIN && errno != EINTR))
      break;
  }
  return done;
}

void closeFile(int fd) {
  // After a close that fails with EINTR the descriptor is already released on
  // Linux; closing again could hit a reused descriptor.
  if (fd >= 0) ::close(fd);
}

void makeFoldersFor(const std::string& path) {
  for (std::size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1)) {
    if (at == 0) continue;
    ::mkdir(path.substr(0, at).c_str(), S_IRWXU);
  }
}

bool listFolder(const std::string& folder, std::vector<FolderEntry>& out) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  while (dirent* d = ::readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    const std::string full = prefix + name;
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0) continue;
    FolderEntry entry{name, FolderEntry::Kind::Other};
    if (S_ISDIR(st.st_mode)) {
      entry.kind = FolderEntry::Kind::Folder;
    } else if (S_ISREG(st.st_mode)) {
      entry.kind = FolderEntry::Kind::File;
    } else if (S_ISLNK(st.st_mode)) {
      entry.kind = ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)
                       ? FolderEntry::Kind::LinkToFile
                       : FolderEntry::Kind::OtherLink;
    }
    out.push_back(std::move(entry));
  }
  ::closedir(dir);
  return true;
}

}  // namespace pf
