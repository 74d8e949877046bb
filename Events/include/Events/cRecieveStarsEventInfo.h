// cRecieveStarsEventInfo: a gift of stars waiting in the message center. The
// player takes it with the message's "getstars" button (cRecieveStarsAction),
// which grants the stars and completes the event; completing grants nothing
// by itself. Gifts carry no unique name: several may wait side by side, told
// apart by their ids.
#pragma once

#include "Events/cEventInfo.h"

class cRecieveStarsEventInfo : public cEventInfo {
 public:
  explicit cRecieveStarsEventInfo(int stars);
  // The base attributes and "stars" (0 when missing).
  explicit cRecieveStarsEventInfo(Engine::iXML* node);

  void save(Engine::cXML* node) const override;
  // A cRecieveStarsAction for this gift's stars, bound to its id.
  cCommandHandler* createAction() const override;
  // The message layout every gift shares: "recieve_stars" under "messages"
  // of the message center's file; null when missing.
  Engine::iXML* getMessageConfig() const;

  int getStars() const { return m_stars; }

 private:
  int m_stars = 0;
};
