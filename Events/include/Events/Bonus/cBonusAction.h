// cBonusAction: the timed bonus offer. It waits until the player has finished
// "first_start_after_level" missions, then runs "time" seconds (purchases
// carry "percent" more while it runs), then waits a random time between
// "min_start_delay" and "max_start_delay" seconds (the engine's seeded
// generator) and runs again, without end. Each start queues balloon 27,
// posts the "start_bonus_action" message (change 0), saves and reports
// "start_game_action"; each end posts the message's removal (change 3).
//
// States: waiting for the first start (nothing stored), scheduled, running.
// Game-state keys: "bonus_action_countdown" (end, whole seconds since 1970)
// and "is_active_bonus_action"; "finish_missions_count" is read.
#pragma once

#include <map>
#include <string>

#include "Events/Bonus/cBonusActionBase.h"
#include "Widgets/cRealTimeCountDown.h"

class guiText;

class cBonusAction : public cBonusActionBase {
 public:
  cBonusAction() = default;
  // Queued or shown balloons of this offer stop referring to it.
  ~cBonusAction() override;

  void load(Engine::iXML* element) override;
  void tick(float elapsedSeconds) override { update(); }
  void start() override;
  void schedule() override;
  void update() override;
  // Nothing while waiting for the first start.
  void save() override;
  void restore() override;

  float getPercent() const { return m_percent; }
  bool isWaitingForFirstStart() const { return m_waitingForFirstStart; }
  const cRealTimeCountDown& getCountdown() const { return m_countdown; }
  float getMinStartDelay() const { return m_minStartDelay; }
  float getMaxStartDelay() const { return m_maxStartDelay; }
  float getRunTime() const { return m_time; }
  int getFirstStartLevel() const { return m_firstStartLevel; }

 private:
  friend void fillBonusActionText(guiText* text, const cBonusAction* offer);

  cRealTimeCountDown m_countdown;
  float m_minStartDelay = 86400.0f;
  float m_maxStartDelay = 518400.0f;
  float m_time = 10800.0f;
  // No bonus unless the file names one.
  float m_percent = 0.0f;
  int m_firstStartLevel = 5;
  bool m_waitingForFirstStart = true;
  // Per widget: the text it held before the offer first wrote into it, and
  // what the offer wrote last. A widget whose text is no longer the offer's
  // (a new balloon at the same address) gives a new template.
  struct TextTemplate {
    std::wstring templ;
    std::wstring written;
  };
  std::map<const guiText*, TextTemplate> m_textTemplates;
  std::wstring m_percentText;
};

// Puts the offer's remaining time in place of the first "%s" and then its
// percent in place of the first "%d" of the text the widget held before the
// offer first wrote into it (kept as that widget's template, so the time
// counts down live). A template without "%s" is shown unchanged.
void fillBonusActionText(guiText* text, const cBonusAction* offer);
