// cPendingPageSwitch: tells the player a currency is short. A currency
// counter glows red for a moment, then the bank (getBankDialog) shows a page;
// without a bank the glow runs and no page follows. Held by value by its
// owner, which ticks it every frame and cancels it on any click of its own.
// The counter is borrowed and must outlive the running switch.
#pragma once

#include <string>

class guiObject;

class cPendingPageSwitch {
 public:
  // Replaces a switch already pending. The counter should be a cAnimatedText
  // (anything else only waits out the delay).
  void start(float delay, const std::string& page, guiObject* counter);
  // True while the glow runs; on the tick the time runs out the page is
  // asked for once and the glow goes off.
  bool tick(float elapsed);
  // Glow off, counter forgotten; the page name stays until the next start.
  void cancel();

  bool isRunning() const { return m_counter != nullptr; }
  const std::string& getPage() const { return m_page; }

 private:
  float m_timeLeft = 0.0f;
  std::string m_page;
  guiObject* m_counter = nullptr;
};
