// cPackCheckBox: the pack button as a two-state toggle. Besides the pack
// button's visuals it holds a second set ("out2", "pressed2", "disabled2" in
// the "button" element); every click flips the state, and the set that
// belongs to the state is swapped into the pack button's slots, so its own
// drawing and hit testing show the right picture.
//
// While the lock icon is shown the state still flips but the pictures stay;
// the next setState or click while unlocked brings them in line. The three
// second-set pointers always hold the set not shown; each side deletes what
// its slots hold, so every picture is deleted exactly once.
#pragma once

#include "Widgets/cPackButton.h"

class cPackCheckBox : public cPackButton {
 public:
  cPackCheckBox(std::int32_t id, Engine::iXML* node);
  // Loads from the named child when parent has it.
  cPackCheckBox(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cPackCheckBox() override;

  // True exactly when the click counts (the state then flipped).
  bool setPressed(bool down) override;
  virtual bool getState() { return m_state; }
  // For the owner: sets the state without a click.
  virtual void setState(bool state);

  void load(Engine::iXML* node) override;

  bool getShownState() const { return m_shownState; }
  gfxSprite* getSecondOut() const { return m_out2; }
  gfxSprite* getSecondPressed() const { return m_pressed2; }
  gfxSprite* getSecondDisabled() const { return m_disabled2; }

 private:
  // Swaps the shown set with the other one when state differs from it.
  void showSet(bool state);

  bool m_state = false;
  bool m_shownState = false;
  gfxSprite* m_out2 = nullptr;
  gfxSprite* m_pressed2 = nullptr;
  gfxSprite* m_disabled2 = nullptr;
};
