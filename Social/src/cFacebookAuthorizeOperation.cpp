/*
 * Logs in first, then fetches the user's data, and ends only when that data arrives or either step
 * fails for good.
 */
#include "Social/cFacebookAuthorizeOperation.h"

int cFacebookAuthorizeOperation::update(float dt) {
  if (m_result != kRunning) return m_result;
  const int login = m_loginOperation.update(dt);
  if (login == kFailed)
    m_result = kFailed;
  else if (login == kDone)
    updateUserData(dt);
  return m_result;
}

void cFacebookAuthorizeOperation::updateUserData(float dt) {
  // A failed fetch is reset only after the wait; until then its old failure is not read again,
  // which would use up a retry each tick.
  if (m_retryWait > 0.0f) {
    m_retryWait -= dt;
    if (m_retryWait > 0.0f) return;
    m_retryWait = 0.0f;
    m_userDataOperation.reset();
  }
  const int userData = m_userDataOperation.update(dt);
  if (userData == kDone) {
    m_result = kDone;
  } else if (userData == kFailed) {
    if (m_retries >= kMaxRetries) {
      m_result = kFailed;
    } else {
      ++m_retries;
      m_retryWait = kRetryDelay;
    }
  }
}
