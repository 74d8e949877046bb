// The tooltip's frame: a waiting request goes on screen when nothing is shown;
// a shown tip then waits for the player. Any of a click, a change of the
// input's key-down flag or an edge of the main pointer button after a press
// counts as a reaction; the tip closes on a reaction in a frame in which its
// minimum display time has run out, so a reaction before that is lost, but a
// press held across it closes the tip on release. A held tip is a lesson's
// words: it is not drawn while a dialog is up (the cover test says so), as
// the lessons' hints lie under every dialog, and shows again once none is.
#include "Widgets/cToolTip.h"

#include <algorithm>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iInput.h"
#include "Engine/iResourceManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/panels/cCountDown.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/GameStateKey.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cPriceButton.h"
#include "Widgets/cToolTipBack.h"
#include "Widgets/cTowerHeroSlotBase.h"

namespace {

constexpr const char* kTooltipFile = "common/tooltip.xml";

bool readSeenFlag(unsigned tip) {
  const cGameState* state = cGameState::getInstance();
  return state &&
         state->getIntValue(formatGameStateKey1(GameStateKeys::kIsTipShown, int(tip)), 0) != 0;
}

// The game state's profile-loaded handler while the hints exist.
void reloadTipsOfProfile() {
  if (cToolTip* tips = cToolTip::getInstance()) tips->reloadShownFlags();
}

// The sprite's displayed picture drawn at p (anchored when it has an anchor).
cRect spriteRect(gfxSprite* sprite, Engine::cVector2 p) {
  cRect rect;
  if (!sprite || sprite->getDisplayedWidth() <= 0 || sprite->getDisplayedHeight() <= 0) return rect;
  if (*sprite->getAnchor() != 0) sprite->applyAnchor(p);
  const float left = p.x - float(sprite->getHotspot()->x);
  const float top = p.y - float(sprite->getHotspot()->y);
  rect.extend(left, top);
  rect.extend(left + float(sprite->getDisplayedWidth()), top + float(sprite->getDisplayedHeight()));
  return rect;
}

// A copied cRect loses its empty flag: what counts is an extent.
bool hasArea(const cRect& r) { return r.getWidth() > 0.0f && r.getHeight() > 0.0f; }

void addRect(cRect& into, const cRect& r) {
  if (!hasArea(r)) return;
  into.extend(r.left, r.top);
  into.extend(r.right, r.bottom);
}

}  // namespace

void ToolTipTarget::keep(const cRect& rect) {
  if (hasArea(rect)) keepClear.push_back(rect);
}

void ToolTipTarget::keep(guiObject* widget) { keep(screenRectOf(widget)); }

void ToolTipTarget::keepShown(guiManager* manager) {
  if (!manager) return;
  for (guiObject* object : manager->getObjects()) keep(object);
}

cRect ToolTipTarget::screenRectOf(guiObject* widget) {
  if (!widget || !widget->isVisible()) return cRect();
  return screenRectAt(widget, widget->getOrigin());
}

cRect ToolTipTarget::screenRectAt(guiObject* widget, const Engine::cVector2& origin) {
  cRect rect;
  if (auto* button = dynamic_cast<guiButton*>(widget)) {
    gfxSprite* visual = button->getCurrentVisual();
    if (!visual) return rect;
    Engine::cVector2 at = *visual->getPosition() + origin;
    rect = spriteRect(visual, at);
    // The price tag stands at the anchored picture point plus its offset.
    auto* priced = dynamic_cast<cPriceButton*>(button);
    guiButton* tag = priced ? priced->getPriceTag() : nullptr;
    gfxSprite* tagVisual = tag ? tag->getCurrentVisual() : nullptr;
    if (tagVisual) {
      if (*visual->getAnchor() != 0) visual->applyAnchor(at);
      addRect(rect, spriteRect(tagVisual, at + priced->getPriceTagOffset()));
    }
  } else if (auto* slot = dynamic_cast<cTowerHeroSlotBase*>(widget)) {
    rect = spriteRect(slot->getBackground(), slot->getPosition() + origin);
  } else if (auto* image = dynamic_cast<guiImage*>(widget)) {
    if (gfxSprite* sprite = image->getSprite())
      rect = spriteRect(sprite, *sprite->getPosition() + origin);
  }
  return rect;
}

cToolTip::CoverTest cToolTip::s_coverTest = nullptr;

cToolTip::cToolTip()
    : m_gui(std::make_unique<guiManager>()), m_timeout(std::make_unique<cCountDown>(0.0f)) {
  setProfileLoadedHandler(&reloadTipsOfProfile);
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const XmlHandle doc = adoptXml(resources ? resources->getXML(kTooltipFile) : nullptr);
  if (!doc) {
    Engine::debugPrint("(WW) cToolTip: no '%s', no tips", kTooltipFile);
    return;
  }
  float timeout = 0.0f;
  m_timeout->setPeriod(Engine::parseFloatW(timeout, doc->getAttribute("required_timeout")));
  auto* balloon = new cToolTipBack(kBalloonId, doc.get(), "background");
  m_gui->addObject(balloon);
  Engine::iXML* tips = nullptr;
  if (doc->getChild("tips", tips)) {
    Engine::iXML* node = nullptr;
    for (int i = 0; tips->getChildAt(i, node, nullptr); ++i) {
      ToolTipInfo info;
      info.shown = readSeenFlag(unsigned(i));
      info.text = node->getAttribute("text");
      Engine::parseFloatW(info.width, node->getAttribute("width"));
      Engine::parseVector2W(info.position, node->getAttribute("position"));
      Engine::parseVector2W(info.delta, node->getAttribute("delta"));
      m_tips.push_back(std::move(info));
    }
  }
}

cToolTip::~cToolTip() { setProfileLoadedHandler(nullptr); }

cToolTipBack* cToolTip::getBalloon() const {
  return dynamic_cast<cToolTipBack*>(m_gui->getObject(kBalloonId));
}

float cToolTip::getTimeRemaining() const { return m_timeout->getRemaining(); }

void cToolTip::show(const unsigned& tip, const Engine::cVector2& point, bool modal, bool force) {
  if (!inRange(tip) || (m_tips[tip].shown && !force) || isQueued(tip)) return;
  m_queue.push_back({int(tip), point, ToolTipRequest::kAboveOrBelow, modal, {}});
}

void cToolTip::show(const unsigned& tip, const ToolTipTarget& around, bool modal, bool force) {
  if (!inRange(tip) || (m_tips[tip].shown && !force) || isQueued(tip)) return;
  ToolTipRequest request{int(tip), around.target.getCenter(), ToolTipRequest::kAround, modal,
                         around};
  m_queue.push_back(std::move(request));
}

void cToolTip::showAtTipPosition(const unsigned& tip, bool modal, bool force) {
  if (inRange(tip)) show(tip, m_tips[tip].position, modal, force);
}

void cToolTip::showBeside(const unsigned& tip, const Engine::cVector2& point, bool modal) {
  if (!inRange(tip) || isQueued(tip)) return;
  m_queue.push_back({int(tip), point, ToolTipRequest::kBeside, modal, {}});
}

void cToolTip::showFor(const unsigned& tip, const ToolTipTarget& around, float seconds) {
  if (!inRange(tip) || isQueued(tip)) return;
  const cToolTipBack* balloon = getBalloon();
  if (m_showing && balloon && balloon->getTipIndex() == int(tip) && !m_closeRequested) {
    m_keepLeft = std::max(m_keepLeft, seconds);
    return;
  }
  ToolTipRequest request{int(tip), around.target.getCenter(), ToolTipRequest::kAround, false,
                         around};
  request.keepSeconds = seconds;
  m_queue.push_back(std::move(request));
}

bool cToolTip::isQueued(const unsigned& tip) const {
  return std::any_of(m_queue.begin(), m_queue.end(),
                     [&](const ToolTipRequest& r) { return r.tip == int(tip); });
}

void cToolTip::cancelTip(const unsigned& tip) {
  auto it = std::find_if(m_queue.begin(), m_queue.end(),
                         [&](const ToolTipRequest& r) { return r.tip == int(tip); });
  if (it == m_queue.end()) return;
  m_queue.erase(it);
  // Only the tip on screen now can be closed: a request kept for a tip that
  // has gone would close the next tip shown before the player saw it.
  cToolTipBack* balloon = getBalloon();
  if (m_showing && balloon && balloon->getTipIndex() == int(tip)) m_closeRequested = true;
}

void cToolTip::clearQueue() { m_queue.clear(); }

void cToolTip::hideCurrentTip() {
  m_showing = false;
  m_keepLeft = 0.0f;
  m_closeRequested = false;
}

void cToolTip::holdTip(unsigned tip) {
  if (inRange(tip)) m_heldTips.insert(int(tip));
}

void cToolTip::releaseTip(unsigned tip) {
  if (m_heldTips.erase(int(tip)) == 0) return;
  closeTip(tip);
}

void cToolTip::withdrawTip(unsigned tip) {
  m_heldTips.erase(int(tip));
  std::erase_if(m_queue, [&](const ToolTipRequest& r) { return r.tip == int(tip); });
  const cToolTipBack* balloon = getBalloon();
  if (m_showing && balloon && balloon->getTipIndex() == int(tip)) hideCurrentTip();
}

bool cToolTip::isCurrentCovered() const {
  const cToolTipBack* balloon = getBalloon();
  return m_showing && balloon && isHeld(unsigned(balloon->getTipIndex())) && s_coverTest &&
         s_coverTest();
}

bool cToolTip::isTipDrawn(unsigned tip) const {
  const cToolTipBack* balloon = getBalloon();
  return m_showing && balloon && balloon->getTipIndex() == int(tip) && !isCurrentCovered();
}

void cToolTip::closeTip(unsigned tip) {
  std::erase_if(m_queue, [&](const ToolTipRequest& r) { return r.tip == int(tip); });
  cToolTipBack* balloon = getBalloon();
  if (m_showing && balloon && balloon->getTipIndex() == int(tip)) m_closeRequested = true;
}

bool cToolTip::isTipShown(unsigned tip) const { return inRange(tip) && m_tips[tip].shown; }

void cToolTip::reloadShownFlags() {
  for (unsigned i = 0; i < m_tips.size(); ++i) m_tips[i].shown = readSeenFlag(i);
}

void cToolTip::showNextRequest() {
  const ToolTipRequest request = m_queue.front();
  m_queue.pop_front();
  m_modal = request.modal;
  m_keepLeft = request.keepSeconds;
  const ToolTipInfo& tip = m_tips[std::size_t(request.tip)];
  if (cToolTipBack* balloon = getBalloon()) {
    if (request.kind == ToolTipRequest::kBeside)
      balloon->placeBeside(request.point, tip.width);
    else if (request.kind == ToolTipRequest::kAround)
      balloon->placeAround(request.around.target, request.around.keepClear, tip.width);
    else
      balloon->placeAt(request.point, tip.width);
    balloon->setText(tip.text);
    balloon->setTipIndex(request.tip);
  }
  m_showing = true;
  m_timeout->restart();
}

bool cToolTip::noteEvent(float dt) {
  // Every check runs: each one also updates what it compares against.
  bool event = m_gui->update(dt, nullptr) != 0;
  m_timeout->update(dt);
  Engine::iInput* input = Engine::iInput::getInstance();
  const bool keyFlag = input && input->hadKeyMessage();
  if (keyFlag != m_lastKeyFlag) {
    m_lastKeyFlag = keyFlag;
    event = true;
  }
  if (m_pointerWasDown && hasPointerButtonToggled(0)) {
    m_pointerWasDown = false;
    event = true;
  }
  if (isPointerButtonDown(0)) m_pointerWasDown = true;
  return event;
}

void cToolTip::closeCurrentTip() {
  cToolTipBack* balloon = getBalloon();
  const int tip = balloon ? balloon->getTipIndex() : -1;
  if (tip >= 0 && inRange(unsigned(tip))) {
    m_tips[std::size_t(tip)].shown = true;
    if (cGameState* state = cGameState::getInstance())
      state->setIntValue(formatGameStateKey1(GameStateKeys::kIsTipShown, tip), 1);
  }
  m_showing = false;
  m_closeRequested = false;
  m_keepLeft = 0.0f;
}

bool cToolTip::update(float dt) {
  // A modal tip takes the input: it waits while the pointer is held, so a
  // press or a drag under way is never cut off by it.
  if (!m_showing && !m_queue.empty() && !(m_queue.front().modal && isPointerButtonDown(0)))
    showNextRequest();
  if (!m_showing) {
    m_closeRequested = false;
    return false;
  }
  const bool event = noteEvent(dt);
  const cToolTipBack* balloon = getBalloon();
  const bool held = balloon && isHeld(unsigned(balloon->getTipIndex()));
  const bool kept = m_keepLeft > 0.0f;
  if (kept) m_keepLeft = std::max(0.0f, m_keepLeft - dt);
  const bool timeUp = kept && m_keepLeft <= 0.0f;
  if ((m_timeout->isExpired() && event && !held && !kept) || timeUp || m_closeRequested)
    closeCurrentTip();
  return m_showing && m_modal;
}

void cToolTip::draw() {
  if (gfxRenderer::screenSizeChanged()) {
    m_queue.clear();
    hideCurrentTip();
  }
  if (m_showing && !isCurrentCovered()) m_gui->draw();
}
