// cFacebookAuthorizeOperation: logs in, then fetches the player's own
// record. Its two steps are member operations, so it holds three registry
// ids (its own, the login's, the user data's, in that order); only its own
// processor runs, reading getUserDataOperation().getUser().
//
// A failed login fails the whole. A failed user-data answer is asked again
// after kRetryDelay seconds, at most kMaxRetries times; the next failure
// fails the whole, so a network that keeps refusing does not hold the
// owner's operation for ever.
#pragma once

#include "Social/cFacebookGetUserDataOperation.h"
#include "Social/cFacebookLoginOperation.h"
#include "Social/cOperation.h"

class cFacebookAuthorizeOperation : public cOperation {
 public:
  // Seconds between a failed user-data answer and the next request.
  static constexpr float kRetryDelay = 5.0f;
  // User-data requests sent again after the first one failed.
  static constexpr int kMaxRetries = 5;

  int update(float dt) override;

  const cFacebookLoginOperation& getLoginOperation() const { return m_loginOperation; }
  const cFacebookGetUserDataOperation& getUserDataOperation() const { return m_userDataOperation; }

 private:
  // Steps the user-data part once the login is done.
  void updateUserData(float dt);

  int m_result = kRunning;
  cFacebookLoginOperation m_loginOperation;
  cFacebookGetUserDataOperation m_userDataOperation;
  float m_retryWait = 0.0f;  // seconds left before the user data is asked again
  int m_retries = 0;
};
