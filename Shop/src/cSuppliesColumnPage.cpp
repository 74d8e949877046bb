/*
 * A shop column whose supply cards are paged by a slider. The cards are made in createObject while
 * the base class loads the layout, so the slider needs its settings before that load and can place
 * the cards only after it. On update the slider gets the input before the cards do. The page also
 * starts the supplies tutorial and draws the glow on its own tab.
 */
#include "Shop/cSuppliesColumnPage.h"

#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Shop/cSupplyWidget.h"
#include "Widgets/cSlider.h"

namespace {

constexpr const char* kLockedStateKey = "page_supplies_locked_state";

// update passes true and may start the tutorial; draw passes false, so drawing never changes
// progress. The result is null without a game state or a tutorial manager.
cTutorial* suppliesStep(bool start) {
  cGameState* game = cGameState::getInstance();
  cTutorialManager* tutorials = game ? game->getTutorialManager() : nullptr;
  if (!tutorials) return nullptr;
  if (start && !tutorials->isTutorialShown(cSupplyWidget::kTutorialType))
    tutorials->startTutorial(cSupplyWidget::kTutorialType);
  return tutorials->findTutorial(cSupplyWidget::kTutorialType);
}

}  // namespace

cSuppliesColumnPage::cSuppliesColumnPage(std::int32_t id, cTabbedControlBase* tabs,
                                         const std::string& type)
    : cShopColumnPage(id, tabs, type), m_slider(std::make_unique<cSlider>(nullptr)) {
  m_slider->setAutoLayout(false);
}

cSuppliesColumnPage::~cSuppliesColumnPage() = default;

guiObject* cSuppliesColumnPage::createObject(Engine::iXML* node, const std::string& typeName) {
  if (guiObject* made = cShopColumnPage::createObject(node, typeName)) return made;
  if (typeName != "suppl") return nullptr;
  auto* widget = new cSupplyWidget(getNextChildId(), node);
  m_slider->addItem(widget);  // listed only: the page files and owns it
  return widget;
}

void cSuppliesColumnPage::load(Engine::iXML* node) {
  Engine::iXML* settings = nullptr;
  // Without slider settings nothing is loaded, not even the base page, so the column gets neither
  // cards nor a glow emitter.
  if (!node || !node->getChild("supply_slider", settings) || !settings) return;
  m_slider->load(settings);
  cShopColumnPage::load(node);
  m_slider->layoutItems();
}

void cSuppliesColumnPage::updateLayout() {
  cShopColumnPage::updateLayout();
  if (m_slider) m_slider->setScrollOffset(0.0f, 0.0f);
}

void cSuppliesColumnPage::draw() {
  cTabbedControlPageBase::draw();
  // The page dots belong to the open column only (the cards hide with it).
  if (m_visible && isActive()) m_slider->draw();
  if (cExplodingManager* particles = getExplodingManager()) particles->drawEffects();
  cTutorial* step = suppliesStep(false);
  guiManager* tabs = getTabManager();
  guiObject* tab = tabs ? tabs->getObject(getTabId()) : nullptr;
  // The tab glows at stage 1 only. A visible, unlocked card of supply type 0 then moves the step
  // to stage 2, and the highlight passes to its buy button.
  if (m_glowEmitter && step && step->getStage() == 1 && tab) {
    const Engine::cVector2 at = tab->getOrigin() + tab->getPosition();
    m_glowEmitter->setPosition(&at);
    m_glowEmitter->draw(-1);
  }
}

std::int32_t cSuppliesColumnPage::update(float elapsed) {
  cGameState* game = cGameState::getInstance();
  // Any lock value above 0 stops the whole column: no paging, no clicks, and the tutorial does not
  // start until the lock is gone.
  if (game && game->getIntValue(kLockedStateKey, 0) > 0) return 0;
  // Drags over another column do not turn this one's hidden pages.
  const bool sliding = isActive() && m_slider->update(elapsed);
  // While the slider reports movement the cards are not updated, so a drag cannot press a buy
  // button.
  const std::int32_t clicked = sliding ? 0 : cTabbedControlPageBase::update(elapsed);
  cTutorial* step = suppliesStep(true);
  // Only ever raises the stage, so showing the column again does not set a later step back.
  if (isVisible() && step && step->getStage() < 1) step->setStage(1);
  return clicked;
}
