/*
 * Forks a copy of the test process, lets it play to a chosen moment, kills it and collects what is
 * on disk. One pipe joins the two: the copy sends its user folder's path, and the newline ending
 * it says the moment has come. The parent then waits, kills, reaps and only after that reads the
 * folder. Each failure in the parent records a test failure and returns an empty map.
 */
#include "KilledGame.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "GameDriver.h"

namespace test {

void leaveKilledGame(const char* what) {
  std::fprintf(stderr, "killed game: %s\n", what);
  // Unlike exit, this skips the exit handlers and static destructors the copy inherited from the
  // test process.
  _exit(2);
}

std::map<std::string, std::string> killedGameFiles(
    const std::function<void(const KillPoint& killMe)>& play, std::chrono::milliseconds after) {
  // A driver made here before left its threads (see KilledGame.h): a copy
  // forked now would hang, so the test stops at once instead.
  std::error_code error;
  // One entry per thread, so the main thread alone counts 1. An unreadable folder counts 0 and is
  // refused too.
  const auto threads = std::distance(std::filesystem::directory_iterator("/proc/self/task", error),
                                     std::filesystem::directory_iterator());
  if (threads != 1) {
    ADD_FAILURE() << "this process runs " << threads
                  << " threads: a game killed here must be forked before any driver is made "
                     "(run the suite in a process of its own, as ctest does)";
    return {};
  }
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe to the game to kill";
    return {};
  }
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    ADD_FAILURE() << "the game to kill could not be started";
    return {};
  }
  if (child == 0) {
    close(fds[0]);
    const int out = fds[1];
    play([out](GameDriver& game) {
      const std::string folder = game.userFolder().string() + "\n";
      if (write(out, folder.data(), folder.size()) != ssize_t(folder.size()))
        leaveKilledGame("the pipe to the test is gone");
      close(out);
      for (;;) game.step(1);
    });
    // Returning instead would let the copy carry on with the remaining tests as a second runner.
    leaveKilledGame("it played to the end without coming to its moment");
  }
  // While the parent held a write end, a copy that died early would give no end of file, and the
  // read loop would sit out its timeout.
  close(fds[1]);
  std::string folder;
  char c = 0;
  // A copy that never comes to its moment is killed all the same.
  pollfd ready{fds[0], POLLIN, 0};
  while (poll(&ready, 1, 120000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') folder += c;
  // A path cut short, without its newline, could name another folder, whose parent would be
  // removed below.
  if (!folder.empty() && c != '\n') folder.clear();
  close(fds[0]);
  if (!folder.empty() && after.count() > 0) std::this_thread::sleep_for(after);
  // A copy that has already exited keeps its pid until waitpid, so this cannot hit another
  // process, and its own exit status stays.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (folder.empty()) {
    ADD_FAILURE() << "the game to kill stopped before its moment (see its standard error)";
    return {};
  }
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
    ADD_FAILURE() << "the game was not ended by the kill (status " << status << ")";
    return {};
  }
  std::map<std::string, std::string> files = GameDriver::filesBelow(folder);
  // The driver's temporary folder holds the user folder and the program's.
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(folder).parent_path(), ignored);
  return files;
}

}  // namespace test
