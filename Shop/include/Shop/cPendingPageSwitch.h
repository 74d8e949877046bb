// cPendingPageSwitch: tells the player a currency is short. A counter (an
// animated text of the owning dialog, not owned) glows red for a moment, then
// the bank shows a page (through the shop's bank link when it is filled, else
// the application's bank dialog). With no bank the glow runs its time and
// nothing follows. Idle while no counter is held. The shop view and the bank
// dialog each hold one.
//
// The owner calls tick once a frame and cancel when the player clicks any of
// its widgets, and must cancel before the counter is deleted.
#pragma once

#include <string>

class cAnimatedText;

class cPendingPageSwitch {
 public:
  // The glow runs this much faster than the frame.
  static constexpr float kGlowSpeed = 4.1f;

  // Replaces a switch already pending (its counter stops glowing). A null
  // counter leaves it idle.
  void start(float delay, const std::string& page, cAnimatedText* counter);
  // True while the glow runs; on the tick the time runs out the page is
  // asked for once and the glow switched off.
  bool tick(float elapsed);
  // Switches the glow off and forgets the counter; the page name stays.
  void cancel();

  bool isArmed() const { return m_counter != nullptr; }
  float getTimeLeft() const { return m_timeLeft; }
  const std::string& getPage() const { return m_page; }
  cAnimatedText* getCounter() const { return m_counter; }

 private:
  float m_timeLeft = 0.0f;
  std::string m_page;
  cAnimatedText* m_counter = nullptr;
};
