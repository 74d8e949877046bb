// cFacebookGetUserDataOperation: asks the social network for the player's
// own record ("me"). The answer comes back through onUserData; reset makes
// the next update ask again, keeping the record received so far.
#pragma once

#include "Social/cOperation.h"
#include "Social/socialUserRecord.h"

class cFacebookGetUserDataOperation : public cOperation {
 public:
  // Sends the request on the first call after construction or reset.
  int update(float dt) override;
  void reset() override;
  // On success the whole record is kept; a failure leaves the record as it
  // was. Done on success, failed otherwise.
  void onUserData(bool success, const socialUserRecord& user);

  const socialUserRecord& getUser() const { return m_user; }
  bool isStarted() const { return m_started; }

 private:
  bool m_started = false;
  int m_result = kRunning;
  socialUserRecord m_user{socialUserRecord::kPlaceholder};
};
