/*
 * Shows the briefing before a mission: captions, supplies, enemy types, map and hero deck, with
 * buttons to accept or close. The constructor loads the layout, setMission builds the mission's
 * data and fills the panels through refresh, and open and close switch visibility. The buttons
 * leave their answer in m_result, which the owner polls. m_layoutDocument must live as long as the
 * view is filled, because panels keep pointers to its nodes.
 */
#include "Menus/selection/cMissionGoalsView.h"

#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iStringManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cMissionGoalsData.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cDialog.h"

namespace {

// Records on each named child which layout file and element it came from; names without a live
// object are skipped.
void tagChildren(guiUnion& owner) {
  guiManager* children = owner.getChildManager();
  if (!children) return;
  for (const auto& [id, name] : owner.getChildNames())
    if (guiObject* child = children->getObject(id)) {
      child->m_layoutFile = cMissionGoalsView::kLayout;
      child->m_layoutElement = name;
    }
}

}  // namespace

cMissionGoalsView::cMissionGoalsView() : guiUnion(0) {
  // The document is adopted before load and kept, since the enemy panel and the deck read their
  // nodes again in fill and refresh.
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    m_layoutDocument.adopt(resources->getXML(kLayout));
  load(m_layoutDocument.get());
}

cMissionGoalsView::~cMissionGoalsView() {
  // The widgets keep nothing of the layout once built; the deck and the
  // panels are done with it too when the document goes with the members.
  m_data.reset();
}

void cMissionGoalsView::load(Engine::iXML* node) {
  if (!node) return;
  Engine::iXML* child = nullptr;
  if (node->getChild("supplies", child)) m_supplies.load(child);
  if (node->getChild("enemies_types", child)) m_enemiesTypes.load(child);
  if (node->getChild("heroes_deck", child)) m_heroes.load(child);
  guiUnion::load(node);
  // Comes last because the children to be tagged are made by guiUnion::load.
  tagChildren(*this);
}

void cMissionGoalsView::onLoaded() {
  // The callbacks are static, so the view travels as listener data; they fetch it back with the
  // same action and function they were registered with.
  const auto data = guiListenerData(this);
  if (guiObject* accept = getChild("accept"))
    accept->addActionListener(kActionRelease, &cMissionGoalsView::onAcceptReleased, data);
  if (guiObject* close = getChild("close"))
    close->addActionListener(kActionRelease, &cMissionGoalsView::onCloseReleased, data);
}

void cMissionGoalsView::updateLayout() {
  guiUnion::updateLayout();
  const int width = gfxRenderer::screenWidth();
  const int height = gfxRenderer::screenHeight();
  // The centre is in whole pixels: a width of 1025 gives 512. The panels are members drawn apart
  // from the union, so they are laid out by calls of their own.
  m_heroes.layout(Engine::cVector2(float(width / 2), float(height / 2)),
                  Engine::cVector2(float(width), float(height)));
  m_supplies.updateLayout();
  m_map.updateLayout();
  m_enemiesTypes.updateLayout();
}

void cMissionGoalsView::open() { show(true); }
void cMissionGoalsView::close() { show(false); }

std::int32_t cMissionGoalsView::update(float elapsed) { return guiUnion::update(elapsed); }

void cMissionGoalsView::draw() {
  if (!m_visible) return;
  // The list or the shop under it takes no input while it shows.
  cDialog::drawModalVeil();
  // The union's widgets come first, so the panels lie over them and the hero deck lies on top.
  guiUnion::draw();
  m_map.draw();
  m_enemiesTypes.draw();
  m_supplies.draw();
  m_heroes.draw();
}

// The result overwrites the pattern, so a loaded text takes its value once; the selector builds a
// new view for each briefing. A missing text or placeholder changes nothing.
void cMissionGoalsView::replaceFirst(const char* child, const std::wstring& placeholder,
                                     const std::wstring& value) {
  auto* text = dynamic_cast<guiText*>(getChild(child));
  if (!text) return;
  std::wstring shown = text->getText();
  const std::size_t at = shown.find(placeholder);
  if (at == std::wstring::npos) return;
  shown.replace(at, placeholder.size(), value);
  text->setText(shown);
}

void cMissionGoalsView::setMission(const int& worldIndex, const int& missionIndex) {
  // More than a read: on a mission's first briefing, building the data adds the start supplies to
  // the profile and saves the game.
  m_data = std::make_unique<cMissionGoalsData>(worldIndex, missionIndex);
  std::wstring title = m_data->m_title;
  if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
    title = strings->translate(title);
  replaceFirst("caption1", L"%s", title);
  replaceFirst("caption2", L"%d", std::to_wstring(m_data->m_missionIndex + 1));
  // The second caption is the one accept shows along with its warning, so it starts hidden.
  if (auto* accept = dynamic_cast<guiButton*>(getChild("accept")))
    if (accept->getCaptionCount() >= 2) accept->getCaption(1)->m_visible = false;
  refresh();
}

// Reads m_data without a test, so setMission must have run first. The deck has to be refreshed
// before the prompts, which depend on whether it holds a hero.
void cMissionGoalsView::refresh() {
  m_enemiesTypes.fill(m_data.get());
  m_supplies.fill(m_data.get());
  m_map.load(m_data->m_startViewImages);
  m_heroes.refresh();
  // Start supplies come with a mission's first briefing only: without any
  // the panel's caption would head an empty row.
  if (guiObject* label = getChild("supplies_label"))
    label->m_visible = !m_supplies.getIcons().empty();
  guiObject* prompt1 = getChild("prompt_1");
  guiObject* prompt2 = getChild("prompt_2");
  guiObject* prompt3 = getChild("prompt_3");
  // The prompts change as a set: if one is missing from the layout, the others are left as they
  // are.
  if (prompt1 && prompt2 && prompt3) {
    prompt1->m_visible = !m_heroes.hasHeroInDeck();
    prompt2->m_visible = m_heroes.hasHeroInDeck();
    prompt3->m_visible = false;
  }
}

void cMissionGoalsView::onAcceptReleased(guiObject* sender) {
  auto* view = reinterpret_cast<cMissionGoalsView*>(
      sender->getData(kActionRelease, &cMissionGoalsView::onAcceptReleased));
  if (view) view->accept();
}

// Accepts at once unless the deck has no hero while towers are waiting; then the first press only
// warns. With an empty deck and 2 waiting, press one shows prompt_3 and sets m_warningShown, and
// press two sets kAccepted. With 0 waiting, press one accepts.
void cMissionGoalsView::accept() {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  const int waiting = state->getIntValue("hero_towers_in_collection_additional", 0);
  if (m_heroes.hasHeroInDeck() || m_warningShown || waiting <= 0) {
    m_result = kAccepted;
    return;
  }
  guiObject* prompt1 = getChild("prompt_1");
  guiObject* prompt2 = getChild("prompt_2");
  guiObject* prompt3 = getChild("prompt_3");
  if (prompt1 && prompt2 && prompt3) {
    prompt1->m_visible = false;
    prompt2->m_visible = false;
    prompt3->m_visible = true;
  }
  if (auto* button = dynamic_cast<guiButton*>(getChild("accept"))) {
    if (button->getCaptionCount() >= 1) button->getCaption(0)->m_visible = false;
    if (button->getCaptionCount() >= 2) button->getCaption(1)->m_visible = true;
  }
  m_warningShown = true;
}

void cMissionGoalsView::onCloseReleased(guiObject* sender) {
  auto* view = reinterpret_cast<cMissionGoalsView*>(
      sender->getData(kActionRelease, &cMissionGoalsView::onCloseReleased));
  if (view) view->closeByPlayer();
}

void cMissionGoalsView::closeByPlayer() {
  // Set before hiding, so that the owner finds the answer when it next polls. Accepting leaves the
  // view visible until the owner drops it.
  m_result = kClosed;
  close();
}
