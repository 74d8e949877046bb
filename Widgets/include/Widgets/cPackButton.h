// cPackButton: the composite offer and pack button, a toolkit button with
// one fixed set of three state visuals (out, pressed, disabled) that it owns
// itself. From the button it takes the press, hover and hit test, the click
// sound and the captions; its own are the choice of the visual (a click keeps
// the pressed picture until the pointer leaves), the drawing, a particle
// effect around the visual, effects shown while the button is disabled, plus
// and lock icons the owner switches on and off, and a radial progress bar
// over a back picture.
//
// A click reaches the owner as setPressed returning true, which the owner's
// gui manager reports as the button's id. It can show one of the player's
// supply counts in its caption; while its first caption shows a positive
// number, its update starts tutorial step 8 and, once, points the modal hint
// 8 at it (the game state's tutorial manager and the tooltip). The button
// owns every picture, caption, emitter, the glow and the progress bar; the
// resource manager and the particle manager (when emitters were made) must
// outlive it.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiButton.h"

class cEmitter;
class cRadialProgressBar;
class gfxSprite;
class guiText;

namespace Engine {
class iXML;
}

class cPackButton : public guiButton {
 public:
  // Loads from node (null: an empty button that never clicks).
  cPackButton(std::int32_t id, Engine::iXML* node);
  // Loads from the named child of parent, whose "deep" gives the depth;
  // without the child the button stays empty.
  cPackButton(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cPackButton() override;

  void draw() override;
  // The tutorial hint (see above); returns the id. Does nothing else
  // without a game state or without a current visual.
  std::int32_t update(float dt) override;
  // Restarts the particle; not hovered, not pressed.
  void clear() override;
  // Moves the state visuals only (not back, icons, progress or captions).
  void setPosition(const Engine::cVector2& position) override;
  void refreshResources() override {}

  // Every item present in node replaces what the button held.
  void load(Engine::iXML* node) override;
  // For the supply counters (game-state keys 28 to 33) only: the single
  // caption shows the player's count; any other key, no game state, or not
  // exactly one caption changes nothing.
  virtual void showSupplyCount(const int& key);
  virtual void setProgressShown(bool shown) { m_progressShown = shown; }
  virtual void setProgress(float value);
  virtual void setPlusShown(bool shown) { m_plusShown = shown; }
  // The lock icon; a locked pack check box keeps its pictures.
  virtual void setLockShown(bool shown) { m_lockShown = shown; }
  // Disabled visual when disabled (and present); while hovered the pressed
  // visual when pressed (else out), unchanged when not; out when not hovered.
  void updateVisual() override;

  // The tutorial step and the hint that the update asks for.
  static constexpr int kTutorialType = 8;
  static constexpr unsigned kHintTip = 8;

  bool isLockShown() const { return m_lockShown; }
  cRadialProgressBar* getProgressBar() const { return m_progressBar; }
  const std::vector<guiText*>& getCaptions() const { return m_captions; }

 protected:
  struct Effect {
    cEmitter* emitter = nullptr;
    Engine::cVector2 offset;
  };

  void deleteEffects();

  std::uint32_t m_captionColor = 0;
  std::uint32_t m_captionAddColor = 0;
  bool m_progressShown = false;
  bool m_plusShown = false;
  bool m_lockShown = false;
  // The button's state visuals are owned here, not by a state set: each slot
  // owns its picture (a pack check box swaps them). The particle is the
  // button's emitter, placed at its particle delta.
  gfxSprite* m_back = nullptr;
  gfxSprite* m_plusIcon = nullptr;
  gfxSprite* m_lockIcon = nullptr;
  cRadialProgressBar* m_progressBar = nullptr;
  std::vector<Effect> m_effects;
};
