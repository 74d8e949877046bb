// cExitQuestion: the "quit the game?" question of "mainmenu/confirmation_exit.xml"
// (quit on the left, cancel on the right). Owned by the application while it
// is open; the application deletes it once answered.
#pragma once

namespace App {

class cExitQuestion {
 public:
  static constexpr const char* kLayout = "mainmenu/confirmation_exit.xml";

  cExitQuestion();
  ~cExitQuestion();
  cExitQuestion(const cExitQuestion&) = delete;
  cExitQuestion& operator=(const cExitQuestion&) = delete;

  // False when the layout could not be loaded: such a question could never
  // be answered.
  bool isLoaded() const;
  // One frame; true once answered.
  bool update(float dt);
  // After update answered: the player chose to quit.
  bool confirmed() const { return m_confirmed; }
  void draw();

 private:
  bool m_loaded = false;
  bool m_confirmed = false;
};

}  // namespace App
