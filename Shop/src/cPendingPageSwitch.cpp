/*
 * Counts down a delay while a text widget glows red, then opens a bank page by name. A non-null
 * counter marks the switch as armed: start sets it, cancel or expiry clears it, and tick does
 * nothing without it.
 */
#include "Shop/cPendingPageSwitch.h"

#include "Shop/Bank/cBankDialog.h"
#include "Shop/ShopBankLink.h"
#include "Widgets/cAnimatedText.h"

void cPendingPageSwitch::start(float delay, const std::string& page, cAnimatedText* counter) {
  // Restarting on the same counter keeps its glow. A different one is darkened here, because tick
  // and cancel only reach the current counter.
  if (m_counter && m_counter != counter) m_counter->setGlowEnabled(false);
  m_timeLeft = delay;
  m_page = page;
  m_counter = counter;
}

bool cPendingPageSwitch::tick(float elapsed) {
  if (!m_counter) return false;
  m_timeLeft -= elapsed;
  if (m_timeLeft > 0.0f) {
    m_counter->setGlowEnabled(true);
    m_counter->setGlowColor(1.0f, 0.0f, 0.0f);
    m_counter->update(elapsed * kGlowSpeed);
    return true;
  }
  // The page may belong to the counter's owner: the counter is forgotten
  // before the page is asked for.
  cAnimatedText* counter = m_counter;
  m_counter = nullptr;
  counter->setGlowEnabled(false);
  if (const auto& showPage = getShopBankLink().showPage)
    showPage(m_page);
  else if (cBankDialog* bank = cBankDialog::getInstance())
    bank->showPage(m_page);
  return false;
}

void cPendingPageSwitch::cancel() {
  if (m_counter) m_counter->setGlowEnabled(false);
  m_counter = nullptr;
}
