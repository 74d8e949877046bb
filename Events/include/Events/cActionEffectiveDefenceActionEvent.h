// cActionEffectiveDefenceActionEvent: the effective-defence offer's message.
// Binding writes the offer's money multiplier in place of the first "%d" of
// "description" (left as it is without a bonus-action manager or offer); any
// tap completes the message.
#pragma once

#include "Events/cActionForEvent.h"

class cActionEffectiveDefenceActionEvent : public cActionForEvent {
 public:
  void setOwner(cConfigurableGuiUnion* owner, bool fromOwner) override;
};
