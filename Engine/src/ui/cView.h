// The base of the engine's view tree. A view owns its children, carries three
// pairs of flags (visible, enabled, absolute-enabled: its own and the one
// inherited from its parents) and registers itself in the update pass while
// effectively enabled and visible, and in the absolute-update pass while
// effectively absolute-enabled. Root views fade. A view is never deleted
// directly: hand it to `cScavenger::discard`, which deletes it at the end of
// the frame tick; until then it stays fully usable.
#pragma once

#include <functional>
#include <set>

namespace Engine {

class iXML;

class cView {
 public:
  // Alpha change per second of a fade.
  static constexpr float kDefaultTransparencySpeed = 3.3f;
  enum FadeState { FADE_NONE = 0, FADE_IN = 1, FADE_OUT = 2, FADE_OUT_AND_DISCARD = 3 };

  // A new view is invisible, disabled and registered nowhere; with a parent it
  // becomes that parent's child (the parent owns it).
  explicit cView(cView* parent = nullptr);
  // Same parent and own flags as `other`, no children, alpha 0, no fade;
  // registers by its flags.
  cView(const cView& other);
  cView& operator=(const cView&) = delete;
  // Only the scavenger deletes views.
  virtual ~cView();

  virtual bool isControl() const { return false; }
  virtual void update() {}
  virtual void absoluteUpdate() {}
  virtual void markTree();
  virtual void unmarkTree();
  virtual bool isMarked() const { return m_marked; }
  virtual void addChild(cView* view);
  virtual void removeChild(cView* view);
  // Reads "Visible", "Enable", "AbsoluteEnable" (integers, non-zero true) and
  // "TranparencySpeed". A missing "Visible" hides, a missing "Enable"
  // disables; a missing "AbsoluteEnable" leaves that flag alone.
  virtual void load(iXML* node);
  virtual void onShow();
  virtual void onHide();
  virtual void onAlphaChanged();
  virtual void registerUpdate();
  virtual void unregisterUpdate();
  virtual void registerAbsoluteUpdate();
  virtual void unregisterAbsoluteUpdate();

  void setParent(cView* parent);
  cView* getParent() const { return m_parent; }
  const std::set<cView*>& getChildren() const { return m_children; }
  void show();
  void hide();
  void fadeIn();
  void fadeOut();
  // Fades out, then hides and discards itself; stops updating at once.
  void fadeOutAndDiscard();
  void enable();
  void disable();
  void enableAbsolute();
  void disableAbsolute();
  bool isVisible() const { return m_visible && m_parent_visible; }
  bool isEnabled() const { return m_enabled && m_parent_enabled; }
  bool isAbsoluteEnabled() const { return m_absolute_enabled && m_parent_absolute_enabled; }
  float getRootAlpha() const { return m_parent ? m_parent->getRootAlpha() : m_alpha; }
  float getAlphaValue() const { return m_alpha; }
  int getFadeState() const { return m_fade_state; }
  float getTransparencySpeed() const { return m_transparency_speed; }
  // One frame of a root view's fade, by the frame timer's delta.
  void stepFade();
  void forEachChild(const std::function<void(cView*)>& function);
  void forEachInTree(const std::function<void(cView*)>& function);
  // Deletes every child, then leaves the parent. Only while the scavenger frees.
  void deleteChildren();

  // The input dispatcher's check on handler instances; accepts every pointer.
  static bool isValid(const void* object) { return true; }

 protected:
  float m_alpha = 0.0f;
  float m_transparency_speed = kDefaultTransparencySpeed;
  int m_fade_state = FADE_NONE;
  std::set<cView*> m_children;
  cView* m_parent = nullptr;
  bool m_visible = false;
  bool m_parent_visible = true;
  bool m_enabled = false;
  bool m_parent_enabled = true;
  bool m_absolute_enabled = false;
  bool m_parent_absolute_enabled = true;
  bool m_marked = false;

 private:
  // Changes that reach a child from its parent; each goes down the subtree.
  void parentVisibleOff();
  void parentVisibleOn();
  void parentEnabledOff();
  void parentEnabledOn();
  void parentAbsoluteOff();
  void parentAbsoluteOn();
  void markStep(bool value);
  void setAlphaValue(float alpha);
  // Children as they are now: a step may add or remove children.
  template <class Fn>
  void eachChild(Fn&& function);
};

}  // namespace Engine
