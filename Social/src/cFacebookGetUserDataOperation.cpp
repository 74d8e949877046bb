#include "Social/cFacebookGetUserDataOperation.h"

#include "Social/cFacebookComponent.h"

namespace {
// The social network's name for the logged-in user.
constexpr const char* kMe = "me";
}  // namespace

int cFacebookGetUserDataOperation::update(float) {
  if (!m_started) {
    // The answer may come inside the call: mark the request first.
    m_started = true;
    cFacebookComponent::getUserInfo(kMe, m_id, 0);
  }
  return m_result;
}

void cFacebookGetUserDataOperation::reset() {
  m_result = kRunning;
  m_started = false;
}

void cFacebookGetUserDataOperation::onUserData(bool success, const socialUserRecord& user) {
  if (success) m_user = user;
  m_result = success ? kDone : kFailed;
}
