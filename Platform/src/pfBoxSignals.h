// SIGTERM while a modal message box is up.
//
// SDL shows its message box from a process of its own (a dialog program it
// starts, or a copy of this one) and waits for it. SIGTERM's default action
// ends this process but leaves that box on screen with nobody behind it. For
// as long as one of these scopes lives, SIGTERM first ends every child
// process of this one (the box), then this process, as the signal would have.
// A program that ignores SIGTERM or handles it itself keeps its choice.
#pragma once

#include <signal.h>

namespace pf {

class TerminationEndsBox {
 public:
  TerminationEndsBox();
  ~TerminationEndsBox();
  TerminationEndsBox(const TerminationEndsBox&) = delete;
  TerminationEndsBox& operator=(const TerminationEndsBox&) = delete;

 private:
  struct sigaction m_previous {};
  bool m_installed = false;
};

}  // namespace pf
