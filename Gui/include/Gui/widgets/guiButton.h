// guiButton: the push button and the base of every clickable widget. It shows
// one of three sprites ("out", "pressed", "disabled") of the selected state
// set, keeps several state sets keyed by group id, tells action listeners
// about presses ("press"), clicks ("release") and un-hovering ("unhover"),
// plays a click sound, can pulse a glow, carries a particle effect and draws
// text captions over itself. The glow lights the button's pictures only: the
// captions (a label, a price) are drawn after it, so they read at every pulse.
//
// A click is a press on the button followed by a release on it; a press that
// was dragged off stays pending, so a later press elsewhere dragged onto the
// button and released there also clicks.
//
// Ownership: the state sets own their sprites, the button owns captions, glow
// and emitter and holds one reference on the click sound. A listener may
// delete the button that calls it (directly or through its manager): the
// button then stops firing and touches nothing more.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cResourceHandle.h"
#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class gfxSprite;
class guiText;
class cGlow;
class cEmitter;

namespace Engine {
class iXML;
class cSoundResource;
}  // namespace Engine

class guiButton : public guiObject {
 public:
  // The three sprites of one state; any may be absent.
  struct StateSet {
    std::shared_ptr<gfxSprite> out;
    std::shared_ptr<gfxSprite> pressed;
    std::shared_ptr<gfxSprite> disabled;
  };
  using ListenerMap = std::map<guiActionListener, guiListenerData>;

  // Loads from node when it is given; pressed offset (0, 0).
  guiButton(std::int32_t id, Engine::iXML* node);
  // Loads from the named child of parent; pressed offset (0, 2).
  guiButton(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~guiButton() override;

  void draw() override;
  // Advances the glow.
  std::int32_t update(float elapsed) override;
  // Drops the state sets and visuals; listeners, captions, sound and glow stay.
  void clear() override;
  bool hitTest(const Engine::cVector2& pointer) override;
  bool setPressed(bool down) override;
  // Fires "unhover" on every call with false.
  void setHovered(bool hovered) override;
  const Engine::cVector2& getPosition() override;
  void setPosition(const Engine::cVector2& position) override;
  std::int32_t getAnchor() override;
  void setAnchor(std::int32_t anchor) override;
  bool isAnchorRelativeParent() override;
  void setAnchorRelativeParent(bool relative) override;
  void addActionListener(const std::string& type, guiActionListener listener,
                         guiListenerData data) override;
  void removeActionListener(const std::string& type, guiActionListener listener) override;
  guiListenerData getData(const std::string& type, guiActionListener listener) override;
  void refreshResources() override;

  virtual void reservedHook() {}
  // An index at or past the number of captions does nothing.
  virtual void setCaptionText(const std::wstring& text, unsigned index);
  // Selects the state set of that group id (see the .cpp for a missing id).
  virtual void setState(std::int32_t groupId);
  // Rotation of the drawn visual, radians.
  virtual void setValue(float value) { m_value = value; }
  virtual float getValue() { return m_value; }
  virtual void updateVisual();
  virtual void load(Engine::iXML* node);
  virtual void loadStateSet(Engine::iXML* node);

  void setGlow(bool on);

  // Read access for subclasses, composites and tests.
  std::int32_t getState() const { return m_state; }
  bool isPressed() const { return m_pressed; }
  gfxSprite* getCurrentVisual() const { return m_current; }
  gfxSprite* getOutVisual() const { return m_out; }
  gfxSprite* getPressedVisual() const { return m_pressedVisual; }
  gfxSprite* getDisabledVisual() const { return m_disabled; }
  const Engine::cVector2& getPressedOffset() const { return m_pressedOffset; }
  std::size_t getCaptionCount() const { return m_captions.size(); }
  guiText* getCaption(std::size_t index) const {
    return index < m_captions.size() ? m_captions[index] : nullptr;
  }
  cGlow* getGlow() const { return m_glow; }
  cEmitter* getEmitter() const { return m_emitter; }
  Engine::cSoundResource* getClickSound() const { return m_clickSound.get(); }
  const std::map<unsigned, StateSet>& getGroups() const { return m_groups; }

 protected:
  // Construction without loading (the extended button loads itself).
  guiButton(std::int32_t id, const Engine::cVector2& pressedOffset);
  // Calls every listener of the map once, in key order, over a snapshot.
  // Returns false when a listener deleted this button.
  bool fire(const std::string& type);
  ListenerMap* listenersOf(const std::string& type);
  // Current visual position + origin, with the visual's anchor applied.
  Engine::cVector2 anchoredVisualPosition();
  // Drawn by draw() after the glow, so a pulse never washes the text out:
  // every visible caption at anchored + its own position.
  virtual void drawCaptions(const Engine::cVector2& anchored);
  // Drawn by draw() over the visual and its particle effect, under the
  // captions, at the visual's anchored position.
  virtual void drawOverVisual(const Engine::cVector2& /*anchored*/) {}
  void deleteCaptions();

  bool m_pressed = false;
  // The last holder deletes the sound.
  Engine::cResourceHandle<Engine::cSoundResource> m_clickSound;
  gfxSprite* m_current = nullptr;
  gfxSprite* m_out = nullptr;
  gfxSprite* m_pressedVisual = nullptr;
  gfxSprite* m_disabled = nullptr;
  cEmitter* m_emitter = nullptr;
  Engine::cVector2 m_particleDelta;
  std::vector<guiText*> m_captions;
  std::int32_t m_state = -1;
  Engine::cVector2 m_pressedOffset;
  cGlow* m_glow = nullptr;
  ListenerMap m_releaseListeners;
  ListenerMap m_pressListeners;
  ListenerMap m_unhoverListeners;
  std::map<unsigned, StateSet> m_groups;
  float m_value = 0.0f;
  // Cleared by the destructor; lets fire() notice a listener deleted us.
  std::shared_ptr<bool> m_alive;
};
