#include "Shop/Bank/cPendingPageSwitch.h"

#include "Shop/Bank/cBankDialog.h"
#include "Widgets/AppHelpers.h"
#include "Widgets/cAnimatedText.h"

namespace {

// The glow pulses this many times faster than the frame runs.
constexpr float kGlowSpeedUp = 4.1f;

void setGlow(guiObject* counter, bool on) {
  if (auto* text = dynamic_cast<cAnimatedText*>(counter)) text->setGlowEnabled(on);
}

}  // namespace

void cPendingPageSwitch::start(float delay, const std::string& page, guiObject* counter) {
  if (m_counter && m_counter != counter) setGlow(m_counter, false);
  m_timeLeft = delay;
  m_page = page;
  m_counter = counter;
}

bool cPendingPageSwitch::tick(float elapsed) {
  if (!m_counter) return false;
  m_timeLeft -= elapsed;
  if (m_timeLeft > 0.0f) {
    if (auto* text = dynamic_cast<cAnimatedText*>(m_counter)) {
      text->setGlowEnabled(true);
      text->setGlowColor(1.0f, 0.0f, 0.0f);
      text->update(elapsed * kGlowSpeedUp);
    }
    return true;
  }
  guiObject* counter = m_counter;
  m_counter = nullptr;
  // The page may belong to the owner itself: the counter is forgotten first.
  if (cBankDialog* bank = getBankDialog()) bank->showPage(m_page);
  setGlow(counter, false);
  return false;
}

void cPendingPageSwitch::cancel() {
  if (m_counter) setGlow(m_counter, false);
  m_counter = nullptr;
}
