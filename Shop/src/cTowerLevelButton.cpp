// A level button of the upgrade page: its picture, icon, stars, fade and
// effects.
#include "Shop/cTowerLevelButton.h"

#include <cmath>

#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/union/guiUnion.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cNode.h"
#include "Progress/cPerks.h"
#include "ShopPrice.h"
#include "Widgets/cGameSoundManager.h"

namespace {

// A locked level's icon colour (alpha kept).
constexpr std::uint32_t kLockedTint = 0xFF7A7A7Au;
// The sizes of the perk's rank icon: 1 medium.
constexpr int kMediumRank = 1;

// Yields null both for a null node and for a missing child, so callers need to test only the
// result.
Engine::iXML* childOf(Engine::iXML* node, const char* name) {
  Engine::iXML* child = nullptr;
  if (!node || !node->getChild(name, child)) return nullptr;
  return child;
}

unsigned currentWorldNumber() {
  cGameState* game = cGameState::getInstance();
  return unsigned(getWorldNumber(game ? game->m_currentWorld : 0));
}

// The clamp keeps the product within 0 to 255 so that it fits the top byte. An alpha of 0.5 gives
// 127.5, cut to 127, and so 0x7FFFFFFF.
std::uint32_t whiteWithAlpha(float alpha) {
  const float clamped = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
  return (std::uint32_t(clamped * 255.0f) << 24) | 0x00FFFFFFu;
}

}  // namespace

// A picture that fails to load is only logged: the button is still built, and the other methods
// therefore test m_out before using it. The grayed picture, particles and arrow are optional
// children of the same element.
cTowerLevelButton::cTowerLevelButton(std::int32_t id, cNode* node, Engine::iXML* towers,
                                     const char* iconName, bool first)
    : guiButton(id, towers, iconName), m_node(node), m_first(first) {
  if (m_node) m_node->setShopButtonId(id);
  if (!m_out) {
    Engine::debugPrint("(EE) Tower icon '%s' can't be loaded", iconName ? iconName : "");
  } else {
    setPosition(*m_out->getPosition());
  }
  if (Engine::iXML* own = childOf(towers, iconName)) {
    m_title = own->getAttribute("title");
    // Texts are packed without gaps: with only description_1 and description_final present they
    // land in slots 0 and 1. Up to four can be stored, so m_descriptions must keep at least four
    // slots.
    int slot = 0;
    if (!own->getAttribute("description").empty())
      m_descriptions[slot++] = own->getAttribute("description");
    for (const char* name : {"description_1", "description_2"})
      if (!own->getAttribute(name).empty()) m_descriptions[slot++] = own->getAttribute(name);
    if (!own->getAttribute("description_final").empty())
      m_descriptions[slot] = own->getAttribute("description_final");
    if (Engine::iXML* grayed = childOf(own, "grayed")) m_grayed = new gfxSprite(grayed);
    if (Engine::iXML* particles = childOf(own, "particles_union")) {
      m_particles = new guiUnion(0);
      m_particles->setAnchor(getAnchor());
      if (m_out) m_particles->setPosition(*m_out->getPosition());
      m_particles->load(particles);
    }
    if (Engine::iXML* arrow = childOf(own, "arrow")) m_arrow = new gfxAnimation2(arrow);
  }
  if (cPerks* perks = cPerks::getInstance()) {
    const unsigned world = currentWorldNumber();
    const char* perk = m_node ? m_node->getIconName().c_str() : "";
    // Both icons are borrowed from cPerks, so the destructor must not delete them, unlike the
    // sprites created above with new.
    m_shopIcon = perks->getShopIcon(perk, world);
    m_rankIcon = perks->getRankIcon(perk, world, kMediumRank);
  }
}

cTowerLevelButton::~cTowerLevelButton() {
  delete m_particles;
  delete m_arrow;
  delete m_selection;
  delete m_grayed;
}

void cTowerLevelButton::loadPageSettings(Engine::iXML* page) {
  if (!page) return;
  if (Engine::iXML* selection = childOf(page, "selection")) {
    // Frees the earlier sprite, so loading the settings of another page replaces the frame instead
    // of leaking it.
    delete m_selection;
    m_selection = new gfxSprite(selection);
  }
  Engine::parseVector2W(m_rankDelta, page->getAttribute("rank_delta"));
  if (Engine::iXML* particles = childOf(page, "particles")) {
    Engine::parseStringW(m_starsEffect, particles->getAttribute("stars"));
    Engine::parseStringW(m_iconsEffect, particles->getAttribute("icons"));
  }
}

// A negative value means locked, 0 means unlocked without stars, and a positive value is the
// number of stars drawn. A button without a node therefore counts as locked.
int cTowerLevelButton::reached() const { return m_node ? m_node->getMaxSublevel() : -1; }

// Resolves the picture's anchor on local copies, leaving the caller's point as it was. Effects are
// spawned apart from the button, so they need the resolved point.
Engine::cVector2 cTowerLevelButton::screenPoint(const Engine::cVector2& at) {
  float x = at.x;
  float y = at.y;
  const std::int32_t anchor = m_out ? *m_out->getAnchor() : 0;
  resolveScreenAnchor(&anchor, &x, &y);
  return Engine::cVector2(x, y);
}

// One name serves both the particle effect and the sound; an empty name means that the page has
// set neither.
void cTowerLevelButton::playEffect(const std::string& name, const Engine::cVector2& at) {
  if (name.empty()) return;
  if (cExplodingManager* particles = getExplodingManager())
    particles->spawnEffect(name.c_str(), &at, false);
  if (cGameSoundManager* sounds = cGameSoundManager::getInstance())
    sounds->play(name.c_str(), false);
}

// Star indices start at 0, so reaching 3 plays the effect on the star with index 2. At 0 or below
// there is no star to play it on.
void cTowerLevelButton::setReached(int value, bool animate) {
  if (m_node) m_node->setMaxSublevel(value);
  if (value <= 0 || !animate) return;
  Engine::cVector2 star;
  getStarPosition(value - 1, &star);
  playEffect(m_starsEffect, screenPoint(star));
}

// Plays the icon effect itself and then moves the level from locked to 0 without animation, since
// no star has been earned yet.
void cTowerLevelButton::unlock() {
  const Engine::cVector2 at = (m_out ? *m_out->getPosition() : Engine::cVector2()) + m_origin;
  playEffect(m_iconsEffect, screenPoint(at));
  setReached(0, false);
}

const std::wstring& cTowerLevelButton::getDescription(const int& value) {
  if (value < 0) return m_descriptions[0];
  if (value < kDescriptionSlots) return m_descriptions[value];
  return m_descriptions[kDescriptionSlots - 1];
}

// The star with index 1 sits on the base point and the others spread around it: with a width of
// 20, indices 0, 1 and 2 get offsets of -20, 0 and 20. Without a rank icon the width is 0 and they
// share one point.
void cTowerLevelButton::getStarPosition(int index, Engine::cVector2* out) {
  int width = 0;
  if (m_rankIcon) {
    cRect rect;
    m_rankIcon->getTextureRect(&rect);
    width = int(float(rect.right) * m_rankIcon->getScale().x);
  }
  const Engine::cVector2 image = m_out ? *m_out->getPosition() : Engine::cVector2();
  const Engine::cVector2 base = m_origin + m_rankDelta + image;
  *out = Engine::cVector2(base.x + float((index - 1) * width), base.y);
}

void cTowerLevelButton::applyAlpha() {
  if (m_selection) m_selection->setAlpha(m_alpha);
  if (m_rankIcon) m_rankIcon->setAlpha(m_alpha);
}

// A button marked m_first skips the fade and keeps its alpha. For the others, m_instant jumps
// straight to the final alpha, while otherwise update() carries the fade on from 0.
void cTowerLevelButton::onShow() {
  if (!m_first) {
    m_alpha = m_instant ? 1.0f : 0.0f;
    m_fadeState = m_instant ? kIdle : kFadingIn;
    applyAlpha();
  }
  m_shown = true;
}

void cTowerLevelButton::onHide() {
  if (!m_first) {
    m_alpha = m_instant ? 0.0f : 1.0f;
    m_fadeState = m_instant ? kIdle : kFadingOut;
    applyAlpha();
  }
  // Cleared at once, even while the fade is still running, so the arrow vanishes before the rest
  // of the button.
  m_shown = false;
}

bool cTowerLevelButton::setPressed(bool down) {
  guiButton::setPressed(down);
  return true;
}

std::int32_t cTowerLevelButton::update(float elapsed) {
  guiButton::update(elapsed);
  if (m_fadeState != kIdle) {
    if (reached() >= 0 && m_particles) m_particles->update(elapsed);
    if (m_fadeState == kFadingIn) {
      m_alpha += elapsed * kFadeSpeed;
      // A long frame can overshoot, so alpha is pinned to the exact end value before the fade
      // stops.
      if (m_alpha >= 1.0f) {
        m_alpha = 1.0f;
        m_fadeState = kIdle;
      }
    } else {
      m_alpha -= elapsed * kFadeSpeed;
      if (m_alpha <= 0.0f) {
        m_alpha = 0.0f;
        m_fadeState = kIdle;
      }
    }
    applyAlpha();
  }
  return guiButton::update(elapsed);
}

void cTowerLevelButton::draw() {
  if (m_alpha <= 0.0f) return;
  const int value = reached();
  const Engine::cVector2 p = (m_out ? *m_out->getPosition() : Engine::cVector2()) + m_origin;
  if (m_selected && m_selection) {
    m_selection->setAlpha(m_alpha);
    m_selection->drawAt(p);
  }
  if (m_arrow && m_shown) {
    // Frame 0 is used just when the reached value is one above levelSubLevels(): if that returns
    // 3, at value 4.
    m_arrow->setFrame(m_node && value == levelSubLevels(*m_node) + 1 ? 0 : 1);
    m_arrow->setAlpha(m_alpha);
    m_arrow->drawAt(p);
  }
  // The level's icon, then the button's picture, a frame whose open middle
  // shows the icon (veiled while the level is locked).
  if (m_shopIcon) {
    m_shopIcon->setFrame(value < 0 ? 1 : 0);
    // A locked level shows the icon's grey frame; an icon without one is
    // dimmed instead.
    const bool dim = value < 0 && m_shopIcon->getFrameCount() < 2;
    // The AND keeps the fade's alpha and caps the colour channels: at half alpha, 0x7FFFFFFF
    // becomes 0x7F7A7A7A.
    m_shopIcon->setColor(dim ? (whiteWithAlpha(m_alpha) & kLockedTint) : whiteWithAlpha(m_alpha));
    m_shopIcon->drawAt(p);
    // The icon belongs to cPerks, so the tint is undone here rather than left for whatever draws
    // it next.
    m_shopIcon->setColor(whiteWithAlpha(1.0f));
  }
  gfxSprite* picture = value < 0 ? m_grayed : m_current;
  if (picture) {
    picture->setColor(whiteWithAlpha(m_alpha));
    // The base class draws m_current, so the grayed picture is swapped in for this one call.
    // Without the restore a locked button would keep it as its normal picture.
    gfxSprite* normal = m_current;
    m_current = picture;
    guiButton::draw();
    m_current = normal;
  }
  if (value < 0) return;
  if (m_particles) m_particles->draw();
  if (!m_rankIcon) return;
  m_rankIcon->setAlpha(m_alpha);
  for (int i = 0; i < value; ++i) {
    Engine::cVector2 star;
    getStarPosition(i, &star);
    // Each star has its own frame of the rank icon, chosen by its index.
    m_rankIcon->setFrame(i);
    m_rankIcon->drawAt(star);
  }
}
