// Shared helpers of the test executables.
#pragma once

#include <cstdint>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

namespace test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// The source tree (fixtures live under tests/fixtures).
std::string sourceDir();

// Writes the bytes to a file, creating its folders.
void writeFile(const std::filesystem::path& path, const std::string& bytes);
// The whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// A file of the bundled data set ("game/world_1.xml"), whole.
std::string bundledFile(const std::string& relative);
// The bundled campaign as its files hold it: for each world the catalogue
// (game/worlds.xml) lists, in its order, the <mission> elements of its file.
// Tests that walk every mission take their counts from here, so a mission or
// a world added to the data is walked too.
std::vector<int> bundledMissionCounts();
// The world numbers of the bundled catalogue (game/worlds.xml), in its order.
std::vector<int> bundledWorldNumbers();
// How many tower types the bundled world of that number has: the trees of
// its first <world> element in game/towers_hierarchy.xml (0 for none). The
// towers bar offers one slot a type, so tests that count a world's towers
// take the number from here and a tower type added to the data is counted.
int bundledTowerTypeCount(int worldNumber);
// `world` (a world file's text) with the contents of its first mission's
// waves list replaced by `waves` (the <wave> elements).
std::string withFirstMissionWaves(std::string world, const std::string& waves);

// A program started with `argv` (looked up in PATH), its output discarded;
// killed and reaped with the object.
class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  bool started() const { return m_pid > 0; }

 private:
  int m_pid = -1;
};

// True when another process could take the flock of `path` now (asks the
// `flock` tool), that is when no process holds it.
bool lockIsFree(const std::string& path);

// The flock of `path` held by another process (a forked child that takes it
// and waits) from the constructor, which returns once it is held, until the
// object goes.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path);
  ~HeldLock();
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return m_held; }

 private:
  int m_pid = -1;
  bool m_held = false;
};

// While alive, the process runs under a locale that writes numbers with a
// decimal comma (de_DE.UTF-8), for the C library and the C++ streams alike,
// as the game does for a German user. scripts/install-deps.sh installs it.
class CommaDecimalLocale {
 public:
  CommaDecimalLocale();
  ~CommaDecimalLocale();
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;
  // False when the locale is not installed (nothing was changed then).
  bool active() const { return m_active; }

 private:
  std::locale m_previous;
  bool m_active = false;
};

// While alive, the process can write no file past `bytes` (the kernel's own
// file-size limit, with its signal ignored), so every write past that point
// fails with EFBIG: a full disk, for this process only, without root or a
// small file system. Files already larger are read as ever.
class DiskFullAt {
 public:
  explicit DiskFullAt(unsigned long long bytes);
  ~DiskFullAt();
  DiskFullAt(const DiskFullAt&) = delete;
  DiskFullAt& operator=(const DiskFullAt&) = delete;

 private:
  unsigned long long m_previousSoft = 0;
  void (*m_previousHandler)(int) = nullptr;
};

// An enumerator or other integral value as the 32-bit number a device call
// records.
template <class E>
constexpr std::uint32_t u32(E e) {
  return static_cast<std::uint32_t>(e);
}

}  // namespace test
