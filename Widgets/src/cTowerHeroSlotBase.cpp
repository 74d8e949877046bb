/*
 * Shows one tower record as a slot: a background while the slot is empty, otherwise a rank badge
 * and a framed hero icon. setTowerNode follows the record's branches through the tower tree and
 * picks the sprites, and draw places them. The record is kept by pointer and read again at each
 * draw, so it must stay alive as long as the slot uses it. A changed path or world needs another
 * setTowerNode call, since draw doesn't look the icons up again.
 */
#include "Widgets/cTowerHeroSlotBase.h"

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/cNode.h"
#include "Progress/cPerks.h"
#include "Progress/cTowersHierarchy.h"

namespace {
// The medium rank badge of a perk.
constexpr int kRankIconMedium = 1;
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
}  // namespace

cTowerHeroSlotBase::cTowerHeroSlotBase(std::int32_t id, const Engine::cVector2& heroIconOffset,
                                       const Engine::cVector2& rankIconOffset)
    : guiObject(id), m_rankIconOffset(rankIconOffset), m_heroIconOffset(heroIconOffset) {}

// Only the frame is deleted here; the rank and hero icons come from cPerks.
cTowerHeroSlotBase::~cTowerHeroSlotBase() { delete m_frameIcon; }

void cTowerHeroSlotBase::setBackgroundAnchor(std::int32_t anchor) {
  // Kept even when there is no background to apply it to.
  m_backgroundAnchor = anchor;
  if (m_background) m_background->setAnchor(anchor);
}

void cTowerHeroSlotBase::setTowerNode(cHeroTowerProperties* record) {
  // A null record leaves the slot as it was; it doesn't clear it.
  if (!record) return;
  m_towerNode = record;
  // Cleared before the lookups, so an early return can't leave the previous tower's icons showing.
  m_rankIcon = nullptr;
  m_heroIcon = nullptr;
  const cNode* node = findRootNode(*record);
  if (!node) return;
  // Walk the branches taken; a filler or a position past the path is branch 0.
  for (int depth = 0; depth < record->m_depth; ++depth) {
    const int branch = record->getBranch(unsigned(depth));
    // With depth 2 and branches 1, -1 the walk takes child 1, then child 0.
    node = node->getChild(branch > 0 ? unsigned(branch) : 0u);
    if (!node) return;
  }

  if (cPerks* perks = cPerks::getInstance()) {
    const char* name = node->getIconName().c_str();
    m_rankIcon = perks->getRankIcon(name, record->m_world, kRankIconMedium);
    m_heroIcon = perks->getHeroIcon(name, record->m_world);
  }

  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  // The layout stays with the resource manager for the next slot.
  Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> document;
  document.adopt(resources->getXML(kLayoutPath));
  // A missing layout arrives as an empty document: the frame then draws nothing.
  if (!document.get()) return;
  auto* frame = new gfxAnimation2(document.get(), "icon_game_frame");
  delete m_frameIcon;
  m_frameIcon = frame;
}

const cNode* cTowerHeroSlotBase::findRootNode(const cHeroTowerProperties& record) {
  // Rejected before the cast, which would turn -1 into 4294967295.
  if (record.m_type < 0) return nullptr;
  const cTowersHierarchy* trees = getTowersHierarchy(record.m_world);
  return trees ? trees->getRootNode(unsigned(record.m_type)) : nullptr;
}

Engine::cVector2 cTowerHeroSlotBase::iconPoint(const Engine::cVector2& base,
                                               const Engine::cVector2& offset) {
  Engine::cVector2 p = base + offset;
  // The background's anchor shifts the icons even in draws that leave the background out.
  if (m_background) m_background->applyAnchor(p);
  return p;
}

void cTowerHeroSlotBase::draw() {
  const Engine::cVector2 base = m_origin + m_position;
  const bool empty = !m_towerNode || m_towerNode->m_type == -1;
  if (empty && m_background) m_background->drawAt(base);

  if (m_rankIcon) {
    const Engine::cVector2 p = iconPoint(base, m_rankIconOffset);
    if (m_towerNode) m_rankIcon->setFrame(m_towerNode->m_sublevel);
    m_rankIcon->setColor(kOpaqueWhite);
    // The badge is placed by the background's anchor already.
    const std::int32_t anchor = *m_rankIcon->getAnchor();
    // Put back after drawing, because the sprite isn't the slot's own.
    m_rankIcon->setAnchor(0);
    m_rankIcon->drawAt(p);
    m_rankIcon->setAnchor(anchor);
  }

  // At depth 0 neither hero icon nor frame is drawn, though the root's icon was looked up.
  if (m_towerNode && m_towerNode->m_depth > 0 && m_heroIcon) {
    const Engine::cVector2 p = iconPoint(base, m_heroIconOffset);
    m_heroIcon->drawAt(p);
    if (m_frameIcon) m_frameIcon->drawAt(p);
  }
}
