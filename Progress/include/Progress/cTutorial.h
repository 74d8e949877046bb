// cTutorial: one running tutorial lesson. It keeps the lesson's type, its
// current stage, the number of stages, the stage from which the lesson counts
// as seen, the time spent in the current stage and a state word (2 ends the
// lesson; the battle's lessons use 0 and 1 for their own progress).
//
// The tutorial manager (cTutorialManager) creates, updates, draws and deletes
// every step; the document it hands over is "help/tutorial.xml", owned by the
// manager, which outlives its steps. A bare cTutorial is a message lesson:
// the screen that owns its subject reads the stage, draws its own hint and
// moves it on with setStage; the lesson ends when the stage reaches the
// stage count. The battle's lessons derive from it (Battle/tutorial/).
#pragma once

class cTowerBase;

namespace Engine {
class iXML;
}

class cTutorial {
 public:
  // m_state: the lesson is over.
  static constexpr int kStateFinished = 2;

  cTutorial(int type, Engine::iXML* document) : m_type(type), m_document(document) {}
  cTutorial(const cTutorial&) = delete;
  cTutorial& operator=(const cTutorial&) = delete;
  virtual ~cTutorial() = default;

  // Once per frame, after the current screen and before the dialogs: where a
  // lesson draws its hints. The base draws nothing.
  virtual void onNotify() {}
  // Once per frame with the frame time in seconds; the base counts the time
  // in the current stage.
  virtual void update(float dt) { m_time_in_stage += dt; }
  // A tower is about to be destroyed: a lesson pointing at it lets it go.
  virtual void onTowerRemoved(const cTowerBase* tower) {}

  // Marks the type shown (every time) when the stage reaches the shown-at
  // stage, then sets the stage (lower ones too) and restarts its time.
  void setStage(int stage);
  // The stage count; a shown-at stage of 0 follows it.
  void setStageCount(int count);
  void setShownAtStage(int stage) { m_shown_at_stage = stage; }
  bool isFinished() const { return m_state == kStateFinished || m_stage == m_stage_count; }

  int getType() const { return m_type; }
  int getStage() const { return m_stage; }
  int getStageCount() const { return m_stage_count; }
  int getShownAtStage() const { return m_shown_at_stage; }
  float getTimeInStage() const { return m_time_in_stage; }
  int getState() const { return m_state; }
  void setState(int state) { m_state = state; }

 protected:
  int m_type;
  int m_stage = 0;
  int m_stage_count = 1;
  int m_shown_at_stage = 1;
  float m_time_in_stage = 0.0f;
  // Not owned: the manager's tutorial document (may be empty, never null
  // while the manager has a resource manager).
  Engine::iXML* m_document;
  int m_state = 0;
};
