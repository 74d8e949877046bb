// cEffectiveDefenseAction: the offer to a player who keeps losing. When the
// defeat counter "continuos_defeat_count" equals "repeat_mission_count" and
// the cooling period ("period" seconds) has run out, it starts: balloon 26,
// the "start_effective_defense_action" message (change 0) and
// "start_game_action"; the next update ends it (change 3) and cools down
// again. It announces "bonus_money_multiplier". Its update runs when the
// mission-over screen tells the manager of a finished mission; its tick does
// nothing. A running offer answers isActive false in a tournament battle.
//
// Game-state keys: "bonus_effective_defence_countdown" (end, whole seconds
// since 1970) and "is_active_effective_defence_action".
#pragma once

#include "Events/Bonus/cBonusActionBase.h"
#include "Widgets/cRealTimeCountDown.h"

class guiText;

class cEffectiveDefenseAction : public cBonusActionBase {
 public:
  cEffectiveDefenseAction() = default;
  // Queued or shown balloons of this offer stop referring to it.
  ~cEffectiveDefenseAction() override;

  void load(Engine::iXML* element) override;
  void tick(float) override {}
  void start() override;
  void schedule() override;
  void update() override;
  void save() override;
  void restore() override;
  bool isActive() const override;

  float getMoneyMultiplier() const { return m_moneyMultiplier; }
  int getRepeatMissionCount() const { return m_repeatMissionCount; }
  float getPeriod() const { return m_period; }
  const cRealTimeCountDown& getCountdown() const { return m_countdown; }

 private:
  int m_repeatMissionCount = 0;
  float m_period = 0.0f;
  float m_moneyMultiplier = 1.0f;
  cRealTimeCountDown m_countdown;
};

// Puts the money multiplier in place of the first "%d" of the widget's text;
// a text without one is left alone.
void fillEffectiveDefenseText(guiText* text, const cEffectiveDefenseAction* offer);
