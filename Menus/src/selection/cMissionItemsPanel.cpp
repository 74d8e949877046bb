/*
 * Shows icons with counts, one pair for each item type that the mission has. load reads the order
 * of the types and several sets of positions; fill creates the pairs and places them in that
 * order. The derived class supplies the counts and picks the set of positions, and Names tells
 * which layout elements to read. fill uses nodes saved by load, so the layout document must still
 * be alive then.
 */
#include "Menus/selection/cMissionItemsPanel.h"

#include <algorithm>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cMissionGoalsData.h"

cMissionItemsPanel::cMissionItemsPanel(const Names& names) : guiUnion(0), m_names(names) {}

cMissionItemsPanel::~cMissionItemsPanel() = default;

void cMissionItemsPanel::load(Engine::iXML* node) {
  guiUnion::load(node);
  if (!node) return;
  Engine::iXML* orders = nullptr;
  if (!node->getChild(m_names.orders, orders)) return;
  // The number of order entries also fixes how many positions are read for each variant, from
  // pos_0 to pos_(n-1).
  const int n = orders->getChildCount();
  for (int i = 0; i < n; ++i) {
    Engine::iXML* entry = nullptr;
    if (!orders->getChildAt(i, entry, nullptr)) break;
    unsigned type = 0;
    Engine::parseUIntW(type, entry->getAttribute("type"));
    // The key is the rank in the row and the value the item type, so fill can walk the types in
    // display order.
    m_orders[i] = int(type);
  }
  Engine::iXML* positions = nullptr;
  if (!node->getChild("positions", positions)) return;
  for (int v = 0; v < positions->getChildCount(); ++v) {
    Engine::iXML* variant = nullptr;
    if (!positions->getChildAt(v, variant, nullptr)) break;
    std::vector<Engine::cVector2> offsets(std::size_t(n), Engine::cVector2(0.0f, 0.0f));
    for (int k = 0; k < n; ++k) {
      const std::string name = "pos_" + std::to_string(k);
      Engine::parseVector2W(offsets[std::size_t(k)], variant->getAttribute(name.c_str()));
    }
    m_positions.push_back(std::move(offsets));
  }
  node->getChild("icons", m_iconsNode);
  node->getChild(m_names.countText, m_textNode);
}

void cMissionItemsPanel::fill(const cMissionGoalsData* data) {
  if (!data) return;
  m_icons.clear();
  m_counts.clear();
  // Links a type to its index in m_icons and m_counts, which run in parallel; types with no count
  // have no entry.
  std::map<int, std::size_t> shownIndex;
  for (unsigned type = 0; type < m_names.typeCount; ++type) {
    const unsigned count = countOf(*data, type);
    if (count == 0) continue;
    // An item needs both layouts; without them there is nothing to show.
    if (!m_iconsNode || !m_textNode) continue;
    // A type without an icon layout gets an empty button, still counted and
    // placed.
    const std::string iconName = m_names.iconPrefix + std::to_string(type);
    shownIndex[int(type)] = m_icons.size();
    auto* icon = new guiButton(0, m_iconsNode, iconName.c_str());
    m_icons.push_back(icon);
    m_childManager->addObject(icon);
    auto* text = new guiText(0, m_textNode);
    m_counts.push_back(text);
    m_childManager->addObject(text);
    text->setText(std::to_wstring(count));
  }
  // Choosing a variant needs at least one item and one variant: the enemy panel subtracts 1 from
  // the first number and divides by the second.
  if (m_icons.empty() || m_positions.empty()) return;
  const std::vector<Engine::cVector2>& variant =
      m_positions[chooseVariant(unsigned(m_icons.size()), unsigned(m_positions.size()))];
  std::size_t placed = 0;
  // Absent types use up no place. With the order 2, 0, 1 and only types 0 and 2 present, type 2
  // takes position 0 and type 0 position 1.
  for (const auto& [order, type] : m_orders) {
    const auto shown = shownIndex.find(type);
    if (shown == shownIndex.end()) continue;
    guiButton* icon = m_icons[shown->second];
    guiText* text = m_counts[shown->second];
    if (placed < variant.size()) {
      // The offset is added to the position from the layout, and icon and count move by the same
      // amount.
      icon->setPosition(icon->getPosition() + variant[placed]);
      text->setPosition(text->getPosition() + variant[placed]);
    }
    // A limit of 0 means no limit. With a limit of 3, the fourth pair is created but hidden.
    if (m_names.maxShown && placed >= m_names.maxShown) {
      icon->m_visible = false;
      text->m_visible = false;
    }
    ++placed;
  }
}
