// Flag propagation: a change of a view's own flag reaches its subtree through
// the parent-* steps, each of which stops at a child whose own flag blocks it.
// Registration in the passes follows the effective flags; the registry defers
// changes made while a pass runs.
#include "ui/cView.h"

#include <vector>

#include "Engine/EngineErrors.h"
#include "Engine/ValueParsing.h"
#include "Engine/iTime.h"
#include "Engine/iXML.h"
#include "ui/ViewRegistry.h"
#include "ui/cScavenger.h"

namespace Engine {

// The flags taken over are the parent's effective ones, so one copy covers every ancestor: under a
// view that is shown but has a hidden parent, m_parent_visible becomes false. Nothing is
// registered, since the own flags start false.
cView::cView(cView* parent) : m_parent(parent) {
  if (parent) {
    parent->addChild(this);
    m_parent_visible = parent->isVisible();
    m_parent_enabled = parent->isEnabled();
    m_parent_absolute_enabled = parent->isAbsoluteEnabled();
  }
}

cView::cView(const cView& other)
    : m_transparency_speed(other.m_transparency_speed),
      m_parent(other.m_parent),
      m_visible(other.m_visible),
      m_enabled(other.m_enabled),
      m_absolute_enabled(other.m_absolute_enabled),
      m_marked(other.m_marked) {
  if (m_parent) {
    m_parent->addChild(this);
    m_parent_visible = m_parent->isVisible();
    m_parent_enabled = m_parent->isEnabled();
    m_parent_absolute_enabled = m_parent->isAbsoluteEnabled();
  }
  if (isEnabled()) addToUpdatePass(this);
  if (isAbsoluteEnabled()) addToAbsoluteUpdatePass(this);
}

// Each child's destructor erases it from m_children, so the loop takes begin() afresh until the
// set is empty. By then virtual calls on this object resolve to cView's versions, so the
// children's removeChild calls bypass a derived override.
cView::~cView() {
  removeFromFadingSet(this);
  while (!m_children.empty()) delete *m_children.begin();
  if (m_parent) m_parent->removeChild(this);
  // Freeing first calls setParent(nullptr), which can register a visible, enabled view again, so
  // it has to leave the passes here.
  removeFromUpdatePass(this);
  removeFromAbsoluteUpdatePass(this);
  ENGINE_ASSERT(cScavenger::isNowFreeing());
  // freeDiscarded walks a separate vector and never clears the queue itself; this erase is what
  // empties it.
  cScavenger::undiscard(this);
}

// A child that a step detaches still gets its call, and one that a step adds does not. The copied
// pointers stay valid because discarding only queues a view.
template <class Fn>
void cView::eachChild(Fn&& function) {
  if (m_children.empty()) return;
  const std::vector<cView*> children(m_children.begin(), m_children.end());
  for (cView* child : children) function(child);
}

void cView::markStep(bool value) {
  eachChild([value](cView* child) { child->markStep(value); });
  m_marked = value;
}

void cView::markTree() { markStep(true); }
void cView::unmarkTree() { markStep(false); }

// Fills only this side of the link; setParent also writes the child's m_parent. Adding a child
// twice leaves one entry.
void cView::addChild(cView* view) {
  if (view) m_children.insert(view);
}

void cView::removeChild(cView* view) { m_children.erase(view); }

void cView::load(iXML* node) {
  if (!node) return;
  bool visible = false, enabled = false, absolute = false;
  parseBoolW(visible, node->getAttribute("Visible"));
  parseBoolW(enabled, node->getAttribute("Enable"));
  parseFloatW(m_transparency_speed, node->getAttribute("TranparencySpeed"));
  parseBoolW(absolute, node->getAttribute("AbsoluteEnable"));
  if (visible)
    show();
  else
    hide();
  if (enabled)
    enable();
  else
    disable();
  // Only switches the flag on, so a node without the attribute, or with it false, never turns
  // absolute updates off.
  if (absolute) enableAbsolute();
}

// A child that was under a hidden parent only records the flag in parentEnabledOn; parentVisibleOn
// then finds it enabled and registers it. Clearing the fade state also cancels a fade under way.
void cView::onShow() {
  if (isEnabled()) {
    registerUpdate();
    eachChild([](cView* child) { child->parentEnabledOn(); });
  }
  eachChild([](cView* child) { child->parentVisibleOn(); });
  m_fade_state = FADE_NONE;
}

// Children of a hidden view count as disabled although m_enabled keeps its value here, which lets
// a later onShow restore the updates.
void cView::onHide() {
  if (isEnabled()) {
    unregisterUpdate();
    eachChild([](cView* child) { child->parentEnabledOff(); });
  }
  eachChild([](cView* child) { child->parentVisibleOff(); });
  m_fade_state = FADE_NONE;
}

void cView::onAlphaChanged() {
  eachChild([](cView* child) { child->onAlphaChanged(); });
}

void cView::registerUpdate() { addToUpdatePass(this); }
void cView::unregisterUpdate() { removeFromUpdatePass(this); }
void cView::registerAbsoluteUpdate() { addToAbsoluteUpdatePass(this); }
void cView::unregisterAbsoluteUpdate() { removeFromAbsoluteUpdatePass(this); }

// The off steps run through the whole subtree, while the on steps end at a view whose own flags
// keep it off, leaving its descendants marked as off.
void cView::parentVisibleOff() {
  m_parent_visible = false;
  eachChild([](cView* child) { child->parentVisibleOff(); });
  onHide();
}

void cView::parentVisibleOn() {
  m_parent_visible = true;
  if (!m_visible) return;
  if (isEnabled()) registerUpdate();
  eachChild([](cView* child) { child->parentVisibleOn(); });
  onShow();
}

void cView::parentEnabledOff() {
  m_parent_enabled = false;
  eachChild([](cView* child) { child->parentEnabledOff(); });
  unregisterUpdate();
}

// The inherited flag is recorded even when the step stops here, so a later show() or enable() can
// finish the registration.
void cView::parentEnabledOn() {
  m_parent_enabled = true;
  if (!(m_enabled && m_visible && m_parent_visible)) return;
  eachChild([](cView* child) { child->parentEnabledOn(); });
  registerUpdate();
}

void cView::parentAbsoluteOff() {
  m_parent_absolute_enabled = false;
  eachChild([](cView* child) { child->parentAbsoluteOff(); });
  unregisterAbsoluteUpdate();
}

// Visibility plays no part in this pair: a hidden view can still take part in the absolute-update
// pass.
void cView::parentAbsoluteOn() {
  m_parent_absolute_enabled = true;
  if (!m_absolute_enabled) return;
  eachChild([](cView* child) { child->parentAbsoluteOn(); });
  registerAbsoluteUpdate();
}

void cView::setParent(cView* parent) {
  if (parent == m_parent) return;
  if (m_parent) m_parent->removeChild(this);
  m_parent = parent;
  if (parent) {
    parent->addChild(this);
    // m_parent_visible still holds the state under the former parent, so steps run only on a
    // difference: moving from a visible to a hidden parent runs parentVisibleOff.
    if (parent->isVisible() != m_parent_visible) {
      if (m_parent_visible)
        parentVisibleOff();
      else
        parentVisibleOn();
    }
    if (parent->isEnabled() != m_parent_enabled) {
      if (m_parent_enabled)
        parentEnabledOff();
      else
        parentEnabledOn();
    }
    return;
  }
  // A view without a parent counts as having a visible one, so its own flag alone decides.
  m_parent_visible = true;
  if (!m_visible) return;
  if (isEnabled()) registerUpdate();
  eachChild([](cView* child) { child->parentVisibleOn(); });
  onShow();
}

void cView::setAlphaValue(float alpha) {
  if (m_alpha == alpha) return;
  m_alpha = alpha;
  onAlphaChanged();
}

// Under a hidden parent only the flag and alpha change; onShow follows when the parent's
// parentVisibleOn arrives.
void cView::show() {
  setAlphaValue(1.0f);
  m_visible = true;
  if (isVisible()) onShow();
}

void cView::hide() {
  m_visible = false;
  setAlphaValue(0.0f);
  onHide();
  // onHide is virtual; this pass reaches the children even if an override does not call the base.
  eachChild([](cView* child) { child->parentVisibleOff(); });
}

void cView::fadeIn() {
  m_visible = true;
  if (m_parent_visible) onShow();
  addToFadingSet(this);
  // Set after onShow, which resets the fade state to FADE_NONE. Alpha is not reset, so the fade
  // starts from its current value.
  m_fade_state = FADE_IN;
}

// The view stays visible until stepFade brings alpha to zero and hides it. m_enabled is kept, so a
// later fadeIn can register it again through onShow.
void cView::fadeOut() {
  addToFadingSet(this);
  m_fade_state = FADE_OUT;
  if (m_enabled) {
    unregisterUpdate();
    eachChild([](cView* child) { child->parentEnabledOff(); });
  }
}

void cView::fadeOutAndDiscard() {
  addToFadingSet(this);
  m_fade_state = FADE_OUT_AND_DISCARD;
  // Clearing the own flags, unlike fadeOut, keeps later parent steps from registering a view that
  // is on its way out.
  if (m_enabled) {
    m_enabled = false;
    eachChild([](cView* child) { child->parentEnabledOff(); });
    unregisterUpdate();
  }
  if (m_absolute_enabled) {
    m_absolute_enabled = false;
    eachChild([](cView* child) { child->parentAbsoluteOff(); });
    unregisterAbsoluteUpdate();
  }
}

void cView::enable() {
  if (m_enabled) return;
  m_enabled = true;
  // A hidden view only records the flag; onShow registers it later.
  if (isEnabled() && isVisible()) {
    eachChild([](cView* child) { child->parentEnabledOn(); });
    registerUpdate();
  }
}

void cView::disable() {
  if (!m_enabled) return;
  m_enabled = false;
  eachChild([](cView* child) { child->parentEnabledOff(); });
  unregisterUpdate();
}

void cView::enableAbsolute() {
  if (m_absolute_enabled) return;
  m_absolute_enabled = true;
  if (m_parent_absolute_enabled) {
    eachChild([](cView* child) { child->parentAbsoluteOn(); });
    registerAbsoluteUpdate();
  }
}

void cView::disableAbsolute() {
  if (!m_absolute_enabled) return;
  m_absolute_enabled = false;
  eachChild([](cView* child) { child->parentAbsoluteOff(); });
  unregisterAbsoluteUpdate();
}

void cView::stepFade() {
  // Only a root view's alpha is drawn, so a child's fade has nothing to show:
  // it ends at once (otherwise it would hold every update pass forever).
  const bool root = m_parent == nullptr;
  float dt = 0.0f;
  if (root)
    if (iTime* timer = iTime::getInstance()) dt = timer->getDelta();
  // At the default speed of 3.3 a full fade takes about 0.3 seconds. Without a timer the step is
  // zero and a root's fade waits.
  const float step = dt * m_transparency_speed;
  switch (m_fade_state) {
    case FADE_IN:
      if (root) m_alpha += step;
      if (!root || m_alpha >= 1.0f) m_fade_state = FADE_NONE;
      break;
    case FADE_OUT:
      if (root) m_alpha -= step;
      if (!root || m_alpha <= 0.0f) {
        // hide() also sets alpha to exactly 0, removing any overshoot of the last step.
        hide();
        m_fade_state = FADE_NONE;
      }
      break;
    case FADE_OUT_AND_DISCARD:
      if (root) m_alpha -= step;
      if (!root || m_alpha <= 0.0f) {
        m_fade_state = FADE_NONE;
        hide();
        cScavenger::discard(this);
      }
      break;
    default:
      break;
  }
  // The cases change m_alpha directly, without setAlphaValue, so the tree is notified here.
  if (root) onAlphaChanged();
}

void cView::forEachChild(const std::function<void(cView*)>& function) { eachChild(function); }

// Parents come before children, and the child list is copied after the call on this view, so
// children added by that call are visited too.
void cView::forEachInTree(const std::function<void(cView*)>& function) {
  function(this);
  eachChild([&function](cView* child) { child->forEachInTree(function); });
}

void cView::deleteChildren() {
  ENGINE_ASSERT(cScavenger::isNowFreeing());
  while (!m_children.empty()) delete *m_children.begin();
  if (m_parent) m_parent->removeChild(this);
  // With no parent left, the destructor skips its removeChild call.
  m_parent = nullptr;
}

}  // namespace Engine
