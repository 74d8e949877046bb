/*
 * Builds the row of hero tower slots for the briefing, followed by a button for each slot still
 * locked. load reads counts, offsets and anchor from the current world's entry, layout finds where
 * the row starts, and refresh rebuilds the row from the game state. They are needed in that order:
 * refresh uses the position and the layout node left by the other two. That node is kept as a
 * plain pointer, so its document must outlive the deck's use.
 */
#include "Menus/selection/cMissionHeroes.h"

#include <algorithm>
#include <array>
#include <vector>
#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Menus/selection/cAdditionalSlotInMissionGoalView.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"
#include "Widgets/cTowerHeroSlotBase.h"

namespace {

// The value is one digit and one space per additional slot, with 1 for an unlocked slot.
constexpr const char* kAdditionalKey = "hero_towers_additional";

int currentWorldNumber() {
  cGameState* state = cGameState::getInstance();
  return state ? getWorldNumber(state->m_currentWorld) : 0;
}

Engine::cVector2 readVector(Engine::iXML* node, const char* name, Engine::cVector2 fallback) {
  return Engine::parseVector2W(fallback, node->getAttribute(name));
}

// A deck slot shown in the briefing: the hero tower's picture by its type
// (the children of the world entry's "slots", by position: type 0, 1, 2, 3),
// or the shared slot picture when the slot is empty; the rank badge over it.
// A display only: the pictures take no clicks.
class cBriefingDeckSlot : public cTowerHeroSlotBase {
 public:
  static constexpr int kTypeCount = 4;

  cBriefingDeckSlot(std::int32_t id, Engine::iXML* slots, const Engine::cVector2& heroIconOffset,
                    const Engine::cVector2& rankOffset)
      : cTowerHeroSlotBase(id, heroIconOffset, rankOffset) {
    // A missing child leaves its picture null, and the slot then draws just the base class's part.
    for (int i = 0; i < kTypeCount && slots; ++i) {
      Engine::iXML* child = nullptr;
      if (slots->getChildAt(i, child, nullptr) && child)
        m_pictures[std::size_t(i)] = std::make_unique<guiButton>(i, child);
    }
  }

  void setTowerNode(cHeroTowerProperties* record) override {
    cTowerHeroSlotBase::setTowerNode(record);
    if (!record) return;
    const int type = record->m_type;
    // The type is the index of the child in "slots": type 2 takes the third one. Type -1, an empty
    // slot, or one out of range selects no picture.
    m_picture = type >= 0 && type < kTypeCount ? m_pictures[std::size_t(type)].get() : nullptr;
  }

  void draw() override {
    if (m_picture) {
      // The slot may have been moved since the last frame, so the picture is given its place at
      // each draw.
      m_picture->setOrigin(m_origin);
      m_picture->setPosition(m_position);
      m_picture->draw();
    }
    cTowerHeroSlotBase::draw();
  }

  guiButton* getPicture() const { return m_picture; }

  // The widget's own copy of the tower's record, so the pointer given to setTowerNode stays valid
  // as long as the widget does.
  cHeroTowerProperties m_record;

 private:
  std::array<std::unique_ptr<guiButton>, kTypeCount> m_pictures;
  guiButton* m_picture = nullptr;
};

}  // namespace

cMissionHeroes::cMissionHeroes() = default;
cMissionHeroes::~cMissionHeroes() = default;

// Sets m_layout at the very end, so when the world has no entry this call leaves the earlier node
// in place.
void cMissionHeroes::load(Engine::iXML* node) {
  Engine::iXML* entry = findWorldNodeByNumber(node, currentWorldNumber());
  if (!entry) return;
  Engine::iXML* child = nullptr;
  if (entry->getChild("slots_settings", child)) {
    Engine::parseIntW(m_slotsTotal, child->getAttribute("slots_total"));
    Engine::parseIntW(m_slotsInUse, child->getAttribute("slots_in_use"));
  }
  if (entry->getChild("list", child)) {
    m_listOffset = readVector(child, "position", m_listOffset);
    Engine::parseIntW(m_anchor, child->getAttribute("relative_parent_anchor"));
  }
  m_list = std::make_unique<guiManager>();
  if (cGameState* state = cGameState::getInstance()) {
    // An empty value means the flags were not yet written. With 5 slots in total and 3 in use, "0
    // 0 " is stored: two additional slots, both locked.
    if (std::string(state->getStringValue(kAdditionalKey, "")).empty()) {
      std::string flags;
      for (int i = 0; i < m_slotsTotal - m_slotsInUse; ++i) flags += "0 ";
      state->setStringValue(kAdditionalKey, flags.c_str());
    }
  }
  // Has to follow both the reading of slots_in_use and the writing of the flags. With 3 in use and
  // flags "1 0 ", the deck shows 4 slots.
  m_slotsInUse += countUnlockedAdditionalSlots();
  if (entry->getChild("tower_icon_proto", child)) {
    m_slotBackground = std::make_unique<gfxSprite>(child, "slot");
    m_rankDelta = readVector(child, "rank_delta", m_rankDelta);
    m_rankIconDelta = readVector(child, "rank_icon_delta", m_rankIconDelta);
    m_slotSize = readVector(child, "slot_size", m_slotSize);
  }
  const float width = float(gfxRenderer::screenWidth());
  const float height = float(gfxRenderer::screenHeight());
  // The list is still empty, but this call works out m_listPosition, from which refresh places its
  // items.
  layout(Engine::cVector2(float(int(width) / 2), float(int(height) / 2)),
         Engine::cVector2(width, height));
  m_layout = node;
}

int cMissionHeroes::countUnlockedAdditionalSlots() const {
  cGameState* state = cGameState::getInstance();
  if (!state) return 0;
  const std::wstring flags = [&] {
    const std::string text = state->getStringValue(kAdditionalKey, "");
    return std::wstring(text.begin(), text.end());
  }();
  int unlocked = 0;
  // Steps over the separators, so each flag must be a single digit. "1 0 " is read at 0 and 2 and
  // gives one unlocked slot.
  for (std::size_t at = 0; at < flags.size(); at += 2) {
    int flag = 0;
    Engine::parseIntW(flag, flags.substr(at, 1));
    if (flag == 1) ++unlocked;
  }
  return unlocked;
}

void cMissionHeroes::layout(const Engine::cVector2& parentCentre,
                            const Engine::cVector2& parentSize) {
  // A negative anchor means the offset is used as it stands, without regard to the parent.
  if (!m_list || m_anchor < 0) {
    m_listPosition = m_listOffset;
    return;
  }
  const int size[2] = {int(parentSize.x), int(parentSize.y)};
  // Starts from the offset each time, because resolveAnchor works on the position in place;
  // otherwise repeated layouts would build on the last result.
  m_listPosition = m_listOffset;
  resolveAnchor(&m_anchor, parentCentre, size, &m_listPosition.x, &m_listPosition.y);
  // The row keeps its order: slots first, locked buttons after them.
  int index = 0;
  // With a slot width of 80, the third item lies 160 to the right of the row's start. refresh
  // spaces new items by the same rule.
  for (guiObject* item : m_list->getObjects())
    item->setOrigin(m_listPosition + Engine::cVector2(m_slotSize.x * float(index++), 0.0f));
}

void cMissionHeroes::refresh() {
  if (!m_list || !m_layout) return;
  // The row is rebuilt from nothing, so the counters of shown and locked items restart with it.
  m_list->clear();
  m_slotsShown = 0;
  m_lockedShown = 0;
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  const int current = currentWorldNumber();
  int id = 1;
  // Slots count from 1 in the game state. The id runs on into the locked buttons: with 3 slots in
  // use, those start at 4.
  for (int slot = 1; slot <= m_slotsInUse; ++slot, ++id) {
    cHeroTowerProperties* record = state->getSlotHeroTower(slot);
    if (record->m_type != -1) m_hasHeroInDeck = true;
    // A hero from a world the layout does not list is shown in the current
    // world's slot picture rather than dropped.
    Engine::iXML* entry = findWorldNodeByNumber(m_layout, int(record->m_world));
    if (!entry) entry = findWorldNodeByNumber(m_layout, current);
    Engine::iXML* slots = nullptr;
    if (!entry || !entry->getChild("slots", slots)) return;
    auto* widget = new cBriefingDeckSlot(id, slots, m_rankIconDelta, m_rankDelta);
    // The copy must be made before setTowerNode, which picks the picture from the type stored in
    // it.
    widget->m_record = *record;
    widget->setBackground(m_slotBackground.get());
    widget->setTowerNode(&widget->m_record);
    widget->setOrigin(m_listPosition + Engine::cVector2(m_slotSize.x * float(m_slotsShown), 0.0f));
    m_list->addObject(widget);
    ++m_slotsShown;
  }
  // More unlocked flags than additional slots leave nothing locked.
  const int locked = std::max(0, m_slotsTotal - m_slotsInUse);
  // Locked buttons take their picture from the current world's entry, while a slot uses the entry
  // of its tower's world where there is one.
  Engine::iXML* entry = findWorldNodeByNumber(m_layout, current);
  Engine::iXML* additional = nullptr;
  if (!entry || !entry->getChild("additional_slot", additional)) return;
  for (int i = 0; i < locked; ++i, ++id) {
    // A display only: no listener, so a click buys nothing.
    auto* button = new cAdditionalSlotInMissionGoalView(id, additional, "slot");
    // Continues the row after the slots: with 4 slots shown, the first locked button has index 4.
    const int index = m_slotsShown + m_lockedShown;
    button->setOrigin(m_listPosition + Engine::cVector2(m_slotSize.x * float(index), 0.0f));
    m_list->addObject(button);
    ++m_lockedShown;
  }
}

void cMissionHeroes::draw() {
  if (m_list) m_list->draw();
}

guiButton* cMissionHeroes::getTowerPicture(int index) const {
  // The index counts from 0 and covers the hero slots alone; the locked buttons behind them give
  // null. So does a slot without a picture of its own.
  if (!m_list || index < 0 || index >= m_slotsShown) return nullptr;
  const std::vector<guiObject*> items = m_list->getObjects();
  if (std::size_t(index) >= items.size()) return nullptr;
  auto* slot = dynamic_cast<cBriefingDeckSlot*>(items[std::size_t(index)]);
  return slot ? slot->getPicture() : nullptr;
}
