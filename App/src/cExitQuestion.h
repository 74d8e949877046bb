// cExitQuestion: the "quit the game?" question of "mainmenu/confirmation_exit.xml"
// (quit on the left, cancel on the right), a dialog shown as soon as it is
// made. Owned by the application while it is open; the application deletes
// it once answered. The back key answers it as its right (cancel) button.
#pragma once

#include "Widgets/cDialog.h"

namespace App {

class cExitQuestion {
 public:
  static constexpr const char* kLayout = "mainmenu/confirmation_exit.xml";

  cExitQuestion();
  cExitQuestion(const cExitQuestion&) = delete;
  cExitQuestion& operator=(const cExitQuestion&) = delete;

  // False when the layout could not be loaded or has no quit button: such a
  // question could never be answered with a quit.
  bool isLoaded();
  // One frame; true once answered.
  bool update(float dt);
  // After update answered: the player chose to quit (the left button).
  bool confirmed() const { return m_confirmed; }
  void draw();

 private:
  cDialog m_dialog;
  bool m_confirmed = false;
};

}  // namespace App
