// A game ended by SIGKILL, the way a crash or a power cut ends it: nothing
// of the game runs on the way out, so whatever it had not written by then is
// lost.
//
// How to use it:
//
//   const auto files = test::killedGameFiles([](const test::KillPoint& killMe) {
//     test::GameDriver game;                   // made in the copy, after the fork
//     ... play up to the moment to be killed at ...
//     if (!done) test::leaveKilledGame("no options button");
//     killMe(game);                            // never returns
//   });
//   test::GameDriver::Options options;
//   options.userFiles = files;                 // the next start, over what is left
//
// `play` runs in a forked copy of this process, which makes its own driver.
// Every kill must come before this process has made any driver at all: a
// driver's OpenGL leaves worker threads behind, which a forked copy lacks and
// would wait on for ever. So a test kills all its copies first, then starts
// the game over what each left.
// `killMe` tells this process where the copy's user folder is and then keeps
// the copy stepping frames, one after another, until the kill comes `after`
// that moment (at once by default): a game that would write its change only
// later, on its way out, has not written it. The copy's failures are told on
// standard error (leaveKilledGame) and become a test failure here.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace test {

class GameDriver;

using KillPoint = std::function<void(GameDriver&)>;

// The files the killed copy left in its user folder, by path below it (as
// GameDriver::Options::userFiles takes them); the folder itself is removed.
// Empty, with a test failure recorded, when the copy stopped before its
// moment came, did not come to it within a few minutes, or was not ended by
// the signal.
std::map<std::string, std::string> killedGameFiles(
    const std::function<void(const KillPoint& killMe)>& play,
    std::chrono::milliseconds after = std::chrono::milliseconds(0));

// In the copy: ends it at once with `what` on standard error, before its
// moment to be killed came.
[[noreturn]] void leaveKilledGame(const char* what);

}  // namespace test
