/*
 * Gives tests real operating-system conditions and real game data to work on: temporary folders,
 * files of the bundled data, child processes, file locks, a comma-decimal locale and a file-size
 * limit. The classes are scope objects: the constructor changes the process or starts something,
 * and the destructor undoes it, so the order of destruction is the order of clean-up. The data
 * helpers read the source tree again on each call, so their answers follow the data. The lock and
 * process helpers share spawnQuiet or a fork, and a pid above zero marks a child that must still
 * be killed and reaped.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "Engine/cXML.h"

namespace test {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("gametest-" + std::to_string(rd()));
    std::error_code ec;
    // True comes back only for a folder made by this call. A name another test process already
    // took leads to a new draw, so the destructor cannot remove somebody else's folder.
    if (std::filesystem::create_directory(candidate, ec)) {
      m_path = candidate;
      break;
    }
  }
}

TempDir::~TempDir() {
  // The error code keeps remove_all from throwing out of a destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

std::string sourceDir() { return GAME_TEST_SOURCE_DIR; }

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The unnamed stream closes at the end of the statement, so the bytes can be read back as soon
  // as the function returns.
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open yields the end iterator at once, which is how a missing file
  // becomes an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string bundledFile(const std::string& relative) {
  return readFile(sourceDir() + "/data/" + relative);
}

std::vector<int> bundledMissionCounts() {
  // Plain searches: <world ... path="..."> in the catalogue, then each
  // <mission (followed by a blank, "/" or ">") in the world's file.
  const std::string catalogue = bundledFile("game/worlds.xml");
  std::vector<int> counts;
  for (std::size_t at = catalogue.find("<world "); at != std::string::npos;
       at = catalogue.find("<world ", at + 1)) {
    const std::size_t close = catalogue.find('>', at);
    const std::size_t path = catalogue.find(" path=\"", at);
    // A path found beyond this tag's ">" belongs to a later element, so it must not be taken for
    // this world.
    if (path == std::string::npos || path > close) continue;
    // The 7 is the length of the searched text: the blank, "path", "=" and the opening quote.
    const std::size_t begin = path + 7;
    const std::string file =
        bundledFile(catalogue.substr(begin, catalogue.find('"', begin) - begin));
    int missions = 0;
    for (std::size_t m = file.find("<mission"); m != std::string::npos;
         m = file.find("<mission", m + 1)) {
      // For "<missions>" this is the "s" after the eight matched characters, so the enclosing list
      // is not counted as a mission.
      const char next = m + 8 < file.size() ? file[m + 8] : '\0';
      if (next == ' ' || next == '/' || next == '>' || next == '\n' || next == '\t') ++missions;
    }
    counts.push_back(missions);
  }
  return counts;
}

std::vector<int> bundledWorldNumbers() {
  const std::string text = bundledFile("game/worlds.xml");
  Engine::cXML catalogue(text.data(), text.size());
  Engine::iXML* worlds = nullptr;
  std::vector<int> numbers;
  if (!catalogue.getChild("worlds", worlds) || !worlds) return numbers;
  Engine::XmlNodeList nodes;
  worlds->countChildrenByName("world", nodes);
  // atoi turns text without a leading number into 0, so such a world still keeps its place in the
  // list.
  for (Engine::iXML* world : nodes)
    numbers.push_back(std::atoi(std::string(world->getAttributeUtf8("world_number")).c_str()));
  return numbers;
}

int bundledTowerTypeCount(int worldNumber) {
  const std::string text = bundledFile("game/towers_hierarchy.xml");
  Engine::cXML trees(text.data(), text.size());
  Engine::iXML* worlds = nullptr;
  if (!trees.getChild("worlds", worlds) || !worlds) return 0;
  Engine::XmlNodeList nodes;
  worlds->countChildrenByName("world", nodes);
  for (Engine::iXML* world : nodes) {
    if (std::atoi(std::string(world->getAttributeUtf8("world_number")).c_str()) != worldNumber)
      continue;
    Engine::iXML* towers = nullptr;
    if (!world->getChild("towers", towers) || !towers) return 0;
    Engine::XmlNodeList roots;
    towers->countChildrenByName("tower", roots);
    return int(roots.size());
  }
  return 0;
}

std::string withFirstMissionWaves(std::string world, const std::string& waves) {
  const std::size_t begin = world.find("<waves>", world.find("<mission "));
  const std::size_t end = world.find("</waves>", begin);
  // Without a "<mission " the inner search returns npos, the outer one then finds nothing either,
  // and the text goes back unchanged.
  if (begin == std::string::npos || end == std::string::npos) return world;
  // Both tags stay. In "<waves>AB</waves>" begin is 0, open is 7 and end is 9, so just "AB" is
  // replaced.
  const std::size_t open = begin + std::string("<waves>").size();
  return world.replace(open, end - open, waves);
}

namespace {

// Starts argv with standard output and error sent to /dev/null; the pid or -1.
int spawnQuiet(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // posix_spawnp wants writable, null-terminated strings. The pointers in args lead into this
  // copy, so it must not change before the spawn.
  std::vector<std::string> copy = argv;
  for (std::string& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // environ comes with unistd.h (g++ defines _GNU_SOURCE).
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), ::environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) : m_pid(spawnQuiet(argv)) {}

ChildProcess::~ChildProcess() {
  // kill with pid -1 would signal every process the user may signal, and 0 the test's own group.
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGKILL);
  ::waitpid(m_pid, nullptr, 0);
}

bool lockIsFree(const std::string& path) {
  const int pid = spawnQuiet({"flock", "-n", path, "true"});
  if (pid <= 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // With -n the tool gives up at once if the lock is held, so a zero status means that it got the
  // lock and ran "true".
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HeldLock::HeldLock(const std::string& path) {
  // The child sends one byte through this pipe after its attempt at the lock, and the parent's
  // read waits for it.
  int ready[2];
  if (::pipe(ready) != 0) return;
  m_pid = ::fork();
  if (m_pid == 0) {
    // Only async-signal-safe calls in the child.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
    const char held = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 1 : 0;
    [[maybe_unused]] ssize_t n = ::write(ready[1], &held, 1);
    // Staying alive keeps the descriptor open and with it the lock; the destructor's kill ends
    // both.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  // The parent has closed its own write end by now, so a child that dies early makes read return 0
  // instead of blocking.
  char held = 0;
  if (m_pid > 0 && ::read(ready[0], &held, 1) == 1) m_held = held == 1;
  ::close(ready[0]);
}

HeldLock::~HeldLock() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGKILL);
  ::waitpid(m_pid, nullptr, 0);
}

CommaDecimalLocale::CommaDecimalLocale() {
  try {
    // A missing locale throws while the argument is being built, before the global locale is
    // touched.
    m_previous = std::locale::global(std::locale("de_DE.UTF-8"));  // also sets the C locale
    m_active = true;
  } catch (const std::runtime_error&) {
  }
}

CommaDecimalLocale::~CommaDecimalLocale() {
  if (!m_active) return;
  std::locale::global(m_previous);
  // A global locale without a name leaves the C locale alone: reset it too.
  if (m_previous.name() == "*") std::setlocale(LC_ALL, "C");
}

DiskFullAt::DiskFullAt(unsigned long long bytes) {
  // By default this signal ends the process, so it is ignored before the limit goes down.
  m_previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  m_previousSoft = limit.rlim_cur;
  // Only the soft limit moves. The hard one stays, so the destructor may raise the soft limit
  // again without privileges.
  limit.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

// The limit is lifted before the handler returns, so no write in between can meet the default
// action.
DiskFullAt::~DiskFullAt() {
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = m_previousSoft;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  ::signal(SIGXFSZ, m_previousHandler);
}

}  // namespace test
