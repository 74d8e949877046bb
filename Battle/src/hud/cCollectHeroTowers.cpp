/*
 * Fades banners in, holds them and fades them out again, with update() stepping through the
 * states. reset() fills a queue and showQueuedBanners() empties it in one go, so queued banners
 * appear together. They share one colour, whose alpha is worked out afresh in each update while
 * they show, and a pointer press skips to the fade-out.
 */
#include "Battle/hud/cCollectHeroTowers.h"

#include "Battle/hud/cBanner.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiManager.h"
#include "Widgets/XmlDocument.h"

cCollectHeroTowers::cCollectHeroTowers() : m_gui(std::make_unique<guiManager>()) {
  const XmlHandle layout = adoptXml(openLayout(kLayoutPath));
  if (!layout) return;
  Engine::parseFloatW(m_timeUp, layout->getAttribute("time_up"));
  Engine::parseFloatW(m_timeDown, layout->getAttribute("time_down"));
  Engine::parseFloatW(m_timeout, layout->getAttribute("timeout"));
  m_gui->addObject(new cBanner(kMissionOverBanner, layout.get(), "mission_over"));
  m_gui->addObject(new cBanner(kManagementBanner, layout.get(), "management"));
}

cCollectHeroTowers::~cCollectHeroTowers() = default;

void cCollectHeroTowers::reset(bool quiet) {
  m_state = kHidden;
  m_queue.clear();
  if (quiet) return;
  // Id 0 names no banner: the mission-over banner is what shows.
  m_queue.push_back(kMissionOverBanner);
  m_queue.push_back(0);
  showQueuedBanners();
}

void cCollectHeroTowers::stop() {
  m_state = kHidden;
  m_queue.clear();
}

void cCollectHeroTowers::showQueuedBanners() {
  if (m_queue.empty()) return;
  m_state = kFadingIn;
  m_timer = 0.0f;
  while (!m_queue.empty()) {
    m_gui->setVisible(m_queue.back(), true);
    m_queue.pop_back();
  }
  // White with alpha 0, so the banners do not flash up before the first update.
  m_gui->setColorAll(0x00FFFFFFu);
  m_gui->clearAll();
}

void cCollectHeroTowers::update(float dt) {
  m_gui->update(dt, nullptr);
  if (m_state == kHidden) return;
  if (isPointerButtonDown(0) && m_state != kFadingOut) {
    // stop() must come first, since it sets the state to hidden. The fade-out then starts from
    // about full alpha, even if the banners were only half faded in.
    stop();
    m_timer = m_timeDown;
    m_state = kFadingOut;
  }
  float alpha = 1.0f;
  switch (m_state) {
    case kFadingIn:
      m_timer += dt;
      // A time of 0 counts as finished at once, which also avoids dividing by zero.
      alpha = m_timeUp > 0.0f ? m_timer / m_timeUp : 1.0f;
      if (m_timer >= m_timeUp) {
        m_state = kShown;
        m_timer = m_timeout;
        alpha = 1.0f;
      }
      break;
    case kShown:
      m_timer -= dt;
      if (m_timer <= 0.0f) {
        m_timer = m_timeDown;
        m_state = kFadingOut;
      }
      break;
    case kFadingOut:
      m_timer -= dt;
      alpha = m_timeDown > 0.0f ? m_timer / m_timeDown : 0.0f;
      if (m_timer <= 0.0f) {
        m_state = kHidden;
        m_timer = 0.0f;
        alpha = 0.0f;
      }
      break;
    default:
      break;
  }
  // Reached as hidden only when the fade-out ended in this call, because a hidden start returned
  // above.
  if (m_state == kHidden) showQueuedBanners();
  const float clamped = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
  // Half way through a fade, 0.5 * 255 gives 127 for the top byte; the lower three stay white.
  const std::uint32_t alphaByte = static_cast<std::uint32_t>(clamped * 255.0f);
  m_gui->setColorAll((alphaByte << 24) | 0x00FFFFFFu);
}

void cCollectHeroTowers::draw() {
  if (m_state != kHidden) m_gui->draw();
}
