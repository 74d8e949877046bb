// cTutorial: one started tutorial step. Its stage counts from 0; reaching the
// stage at which the step counts as seen marks its type shown in the tutorial
// manager that started it (which owns the step and outlives it). The battle's
// own steps build on this.
#pragma once

class cTutorialManager;

class cTutorial {
 public:
  // Stage at which a step counts as seen, unless the step says otherwise.
  static constexpr int kDefaultShownAtStage = 1;

  cTutorial(cTutorialManager& manager, int type, int shownAtStage = kDefaultShownAtStage)
      : m_manager(manager), m_type(type), m_shownAtStage(shownAtStage) {}
  virtual ~cTutorial() = default;

  int getType() const { return m_type; }
  int getStage() const { return m_stage; }
  float getTimeInStage() const { return m_timeInStage; }
  // Sets the stage and restarts the time in it; at the shown-at stage the
  // type is marked shown.
  void setStage(int stage);
  virtual void update(float dt) { m_timeInStage += dt; }

 private:
  cTutorialManager& m_manager;
  int m_type;
  int m_shownAtStage;
  int m_stage = 0;
  float m_timeInStage = 0.0f;
};
