#!/usr/bin/env python3
"""Runs the source checks over small trees of their own: each fault a check
must find is found where it is, and the shapes it must let pass pass.

    python3 scripts/test-checks.py

Exits 1 and prints what went wrong when a check misses a fault or reports a
sound line.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

LOGS = {
    "App/src/Logs.cpp": """\
void logs(bool on, const char* made, int n) {
  Engine::debugPrint("(II) fine %d", n);
  Engine::debugPrint("no level %d", n);                         // 3
  Engine::debugPrint(on ? "Pause: on" : "(II) Pause: off");      // 4
  Engine::debugPrint((on) ? "(WW) what?" : ("bad: %s"), made);   // 5
  Engine::debugPrint(on ? "(II) a?" : "(II) b: %s", made);
  Engine::debugPrint("%s", made);
  Engine::debugPrint(made == nullptr ? "(EE) none" : "(II) %s", made);
  Engine::debugPrint("%s done", made);                           // 9
  printf("direct\\n");                                           // 10
}
""",
}
LOG_FAULTS = ["App/src/Logs.cpp:3:", "App/src/Logs.cpp:4:", "App/src/Logs.cpp:5:",
              "App/src/Logs.cpp:9:", "App/src/Logs.cpp:10:"]

HEADERS = {
    "Battle/include/Battle/Pointers.h": """\
#pragma once
#define MAKE(a) \\
  struct a { static a* s_macro; };
class cHidden {
  static cHidden* s_instance;
 public:
  static constexpr const char* kName = "x";
  static cHidden* getInstance() { return s_instance; }
  static inline cHidden* s_current = nullptr;
  struct Inner {
    static Inner* s_open;
   private:
    static Inner* s_closed;
  };
  enum class Kind : int { kA, kB };
  static const std::map<int, int>* s_table{nullptr};
  void f(int y) { int x = y ? 1 : 2; }
 protected:
  static cHidden* s_kept;
 public:
  static void (*s_hook)(int);
  static int* s_counts;
  static thread_local cHidden* t_last;
};
struct cOpen { static cOpen* current; };
class cOwner {
 public:
  static inline std::unique_ptr<cOwner> s_made;
  static std::vector<int> s_values;
};
class cMany {
 public:
  static int s_first, s_second;
  static cMany s_value, *s_pointer;
  static std::atomic<cMany*> s_atomic{nullptr}, s_other;
  static std::atomic<int*> s_counts;
  static std::atomic<int> s_count;
};
""",
}
# Includes across the layers: down is sound, up or sideways is not.
LAYERS = {
    "Editor/src/Pick.cpp": """\
#include "Battle/cGame.h"
#include "Menus/cMenu.h"
#include "Shop/cShop.h"
#include "Social/cFriends.h"
""",
    "Social/src/Friends.cpp": """\
#include "Menus/cMenu.h"
#include "Shop/cShop.h"
""",
    "Shop/src/Shop.cpp": """\
#include "Menus/cMenu.h"
#include "Social/cFriends.h"
""",
    "Progress/src/State.cpp": """\
#include "Gfx/cSprite.h"
#include "Gui/cButton.h"
""",
    "Gfx/include/Gfx/cSprite.h": "#pragma once\n",
    "Gui/include/Gui/cButton.h": "#pragma once\n",
    "Battle/include/Battle/cGame.h": "#pragma once\n",
    "Menus/include/Menus/cMenu.h": "#pragma once\n",
    "Shop/include/Shop/cShop.h": "#pragma once\n",
    "Social/include/Social/cFriends.h": "#pragma once\n",
}
LAYER_FAULTS = ["Pick.cpp:2: Editor includes \"Menus/cMenu.h\" from Menus, a layer beside it",
                "Pick.cpp:3: Editor includes \"Shop/cShop.h\"", "Pick.cpp:4: Editor includes \"Social/cFriends.h\"",
                "Friends.cpp:2: Social includes \"Shop/cShop.h\" from Shop, a layer beside it",
                "Shop.cpp:2: Shop includes \"Social/cFriends.h\" from Social, a layer above it",
                "State.cpp:2: Progress includes \"Gui/cButton.h\" from Gui, a layer beside it"]

HEADER_FAULTS = ["Pointers.h:9:", "Pointers.h:11:", "Pointers.h:16:", "Pointers.h:23:",
                 "Pointers.h:25:", "Pointers.h:28:", "Pointers.h:34: public static pointer s_pointer",
                 "Pointers.h:35: public static pointer s_atomic",
                 "Pointers.h:35: public static pointer s_other"]


def run(script, files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, os.path.join(HERE, script), root],
                              capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines()


def expect(script, files, faults):
    problems = []
    code, lines = run(script, files)
    if code != 1:
        problems.append(f"{script}: exit {code}, expected 1")
    for fault in faults:
        if not any(fault in line for line in lines):
            problems.append(f"{script}: missed {fault}")
    for line in lines:
        if not any(fault in line for fault in faults):
            problems.append(f"{script}: reported a sound line: {line}")
    return problems


if __name__ == "__main__":
    found = expect("check-logs.py", LOGS, LOG_FAULTS) + \
        expect("check-includes.py", HEADERS, HEADER_FAULTS) + \
        expect("check-includes.py", LAYERS, LAYER_FAULTS)
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)
