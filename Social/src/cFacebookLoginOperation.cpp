#include "Social/cFacebookLoginOperation.h"

#include "Social/cFacebookComponent.h"

int cFacebookLoginOperation::update(float) {
  if (!m_started) {
    // The answer may come inside the call: mark the request first.
    m_started = true;
    cFacebookComponent::login(m_id, 0);
  }
  return m_result;
}

void cFacebookLoginOperation::onLoginResult(bool success) { m_result = success ? kDone : kFailed; }
