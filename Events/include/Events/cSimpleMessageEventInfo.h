// cSimpleMessageEventInfo: a message of the message center that only shows a
// text and runs an action when tapped ("start_bonus_action",
// "start_effective_defense_action", "beginners_pack_action"). Its action word
// picks the action: the stored word, replaced by the "action" of its message
// layout whenever that layout is read; without one, the unique name itself.
//
//   "bonus_action"                    cActionForStartBonusActionEvent
//   "show_begginerspack"              cActionShowBegginersPackActionEvent
//   "start_effective_defense_action"  cActionEffectiveDefenceActionEvent
//   anything else                     cActionForEvent (a tap completes it)
#pragma once

#include "Events/cEventInfo.h"

class cSimpleMessageEventInfo : public cEventInfo {
 public:
  explicit cSimpleMessageEventInfo(const std::string& uniqueName);
  // The base attributes and "action" (its first word).
  explicit cSimpleMessageEventInfo(Engine::iXML* node);

  void save(Engine::cXML* node) const override;
  // The message's layout (the child of "messages" named like the event);
  // its "action", when given, becomes the action word. Null when missing.
  Engine::iXML* loadMessageConfig();
  cCommandHandler* createAction() const override;

  const std::string& getAction() const { return m_action; }

 private:
  // Written by loadMessageConfig, which createAction runs on a const event.
  mutable std::string m_action;
  Engine::iXML* readMessageConfig() const;
};
