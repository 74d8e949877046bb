// cFacebookLoginOperation: logs in to the social network once. The request
// carries the operation's registry id; the game's social-network delegate
// hands the answer back through onLoginResult, possibly inside the update
// that sent the request.
#pragma once

#include "Social/cOperation.h"

class cFacebookLoginOperation : public cOperation {
 public:
  // Sends the login on the first call only.
  int update(float dt) override;
  // Done on success, failed otherwise.
  void onLoginResult(bool success);

  bool isStarted() const { return m_started; }

 private:
  int m_result = kRunning;
  bool m_started = false;
};
