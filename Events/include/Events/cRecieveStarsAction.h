// cRecieveStarsAction: the action of a gift's message. "getstars" adds the
// gift's stars (saved at once), queues the stars balloon, completes the gift
// and reports the tap; a gift already taken or gone grants nothing, so a gift
// pays once however often the button is hit. Binding hides the sender icon
// and writes the number into "description".
#pragma once

#include "Events/cActionForEvent.h"

class cRecieveStarsAction : public cActionForEvent {
 public:
  explicit cRecieveStarsAction(int stars) : m_stars(stars) {}

  void execute(const std::string& command) override;
  void setOwner(cConfigurableGuiUnion* owner, bool fromOwner) override;

  int getStars() const { return m_stars; }

 private:
  int m_stars = 0;
};
