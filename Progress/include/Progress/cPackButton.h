// cPackButton: the composite offer and pack button. Three state visuals
// (out, pressed, disabled) with its own press logic and click sound, text
// captions, a particle effect around the visual, effects shown while the
// button is disabled, plus and lock icons the owner switches on and off, and
// a radial progress bar over a back picture.
//
// A click reaches the owner only as setPressed returning true, which the
// owner's gui manager reports as the button's id. It can show one of the
// player's supply counts in its caption; while its first caption shows a
// positive number, its update starts tutorial step 8 and, once, points the
// modal hint 8 at it (the game state's tutorial manager and the tooltip). The button owns every
// picture, caption, emitter, the glow and the progress bar; the resource
// manager and the particle manager (when emitters were made) must outlive it.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/cResourceHandle.h"
#include "Engine/cSoundResource.h"
#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class cEmitter;
class cGlow;
class cRadialProgressBar;
class gfxSprite;
class guiText;

namespace Engine {
class iXML;
}

class cPackButton : public guiObject {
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
  bool hitTest(const Engine::cVector2& pointer) override;
  // True on a click: a release over the button after a press on it.
  bool setPressed(bool down) override;
  void setHovered(bool hovered) override;
  // The out visual's own position, else the pressed, else the disabled one.
  const Engine::cVector2& getPosition() override;
  // Moves the state visuals only (not back, icons, progress or captions).
  void setPosition(const Engine::cVector2& position) override;
  void refreshResources() override {}

  // Every item present in node replaces what the button held.
  void load(Engine::iXML* node);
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
  virtual void updateVisual();

  // The tutorial step and the hint that the update asks for.
  static constexpr int kTutorialType = 8;
  static constexpr unsigned kHintTip = 8;

  bool isLockShown() const { return m_lockShown; }
  bool isPressed() const { return m_pressed; }
  gfxSprite* getCurrentVisual() const { return m_current; }
  gfxSprite* getOutVisual() const { return m_out; }
  gfxSprite* getPressedVisual() const { return m_pressedVisual; }
  gfxSprite* getDisabledVisual() const { return m_disabled; }
  cRadialProgressBar* getProgressBar() const { return m_progressBar; }
  const std::vector<guiText*>& getCaptions() const { return m_captions; }
  Engine::cSoundResource* getClickSound() const { return m_clickSound.get(); }

 protected:
  struct Effect {
    cEmitter* emitter = nullptr;
    Engine::cVector2 offset;
  };

  // The current visual's place (origin plus its own position) with its
  // anchor applied.
  Engine::cVector2 anchoredVisualPosition();
  void deleteCaptions();
  void deleteEffects();

  std::uint32_t m_captionColor = 0;
  std::uint32_t m_captionAddColor = 0;
  bool m_pressed = false;
  bool m_progressShown = false;
  bool m_plusShown = false;
  bool m_lockShown = false;
  Engine::cResourceHandle<Engine::cSoundResource> m_clickSound;
  // Not owned: one of the three state visuals.
  gfxSprite* m_current = nullptr;
  // The state slots; each owns its picture (a pack check box swaps them).
  gfxSprite* m_out = nullptr;
  gfxSprite* m_pressedVisual = nullptr;
  gfxSprite* m_disabled = nullptr;
  gfxSprite* m_back = nullptr;
  gfxSprite* m_plusIcon = nullptr;
  gfxSprite* m_lockIcon = nullptr;
  cEmitter* m_particle = nullptr;
  cRadialProgressBar* m_progressBar = nullptr;
  cGlow* m_glow = nullptr;
  Engine::cVector2 m_particleOffset;
  std::vector<Effect> m_effects;
  std::vector<guiText*> m_captions;
};
