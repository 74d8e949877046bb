/*
 * Runs the mission list of one world: load builds the texts, buttons and slider, update handles
 * clicks, and draw shows the result. A click stores the mission in the game state, then opens the
 * resume question if the saved battle is of that mission, or else the briefing. While either
 * window is open, update serves it and not the list. update returns 1 when the battle is to start
 * and 0 otherwise. The layout root is borrowed and must stay valid, since draw may load again.
 */
#include "Menus/selection/cMissionSelector.h"

#include <cstdio>
#include <string>

#include "Battle/cWorld.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cMissionButton.h"
#include "Menus/selection/cMissionGoalsView.h"
#include "Progress/MissionAwards.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/BackKey.h"
#include "Widgets/TextFormat.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cDialog.h"
#include "Widgets/cSlider.h"

namespace {

constexpr const char* kLayoutFile = "missionselector/selectionmanager.xml";

struct WorldFacts {
  std::wstring title;
  std::wstring tip;
  int missions = 0;
  int total = 0;
};

// Title, holiday tip, mission count and "money_finish" total of the world
// whose number is that of the index; all empty or 0 when it cannot be read.
WorldFacts readWorld(int worldIndex) {
  WorldFacts facts;
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return facts;
  // The world node points into this document, so all that is needed is copied into facts before
  // the handle goes out of scope.
  const XmlHandle catalogue = adoptXml(resources->getXML("game/worlds.xml"));
  Engine::iXML* world = findWorldNode(catalogue.get(), worldIndex);
  if (world) {
    Engine::iXML* title = nullptr;
    if (world->getChild("title", title)) facts.title = title->getAttribute("string");
    facts.tip = world->getAttribute("tip_of_feast");
    const XmlHandle missions = adoptXml(resources->getXML(getWorldPath(world)));
    facts.missions = missions ? missions->getChildCount() : 0;
    facts.total = sumMissionMedalAwards(missions.get());
  }
  return facts;
}

guiText* addText(guiManager& texts, Engine::iXML* selector, const char* name) {
  auto* text = new guiText(0, selector, name);
  text->m_layoutFile = kLayoutFile;
  text->m_layoutElement = name;
  // The manager takes the text for updating and drawing; the pointer is returned so that callers
  // can fill the text at once.
  texts.addObject(text);
  return text;
}

// The layout's pattern with its "%d"s filled in order; nothing else is read.
void fillPattern(guiText* text, std::initializer_list<std::int64_t> values) {
  // The substitution works on UTF-8, so the text is converted there and back. "%d/%d" with 12 and
  // 60 becomes "12/60".
  std::wstring wide;
  Engine::utf8ToWide(substituteIntegers(Engine::wideToUtf8(text->getText()), values), wide);
  text->setText(wide);
}

}  // namespace

cMissionSelector::cMissionSelector(Engine::iXML* layoutRoot) : m_layout(layoutRoot) {}

cMissionSelector::~cMissionSelector() {
  unload();
  m_briefing.reset();
  m_resumeDialog.reset();
}

// The buttons go before the shared icon they point at. The briefing and the resume question are
// left alone, so a reload after a change of screen size does not close them.
void cMissionSelector::unload() {
  m_missionButtons.reset();
  m_texts.reset();
  m_slider.reset();
  m_missionIcon.reset();
  m_loaded = false;
}

void cMissionSelector::buildTexts(Engine::iXML* selector, const std::wstring& title,
                                  const std::wstring& tip, int total) {
  addText(*m_texts, selector, "world_title")->setText(title);
  // The text is created only for a world with a tip; otherwise its layout pattern would show.
  if (!tip.empty()) addText(*m_texts, selector, "additional_text")->setText(tip);
  cGameState* state = cGameState::getInstance();
  char key[48];
  // The star count is stored under the world's number, while the score below is looked up by its
  // index.
  std::snprintf(key, sizeof key, "world_%d_stars", getWorldNumber(m_world));
  const int stars = state ? state->getIntValue(key, 0) : 0;
  fillPattern(addText(*m_texts, selector, "info_stars"), {stars, total});
  const int score = state ? state->getWorldScore(unsigned(m_world)) : 0;
  fillPattern(addText(*m_texts, selector, "info_score"), {score});
}

void cMissionSelector::load(int worldIndex) {
  // Both are set before the early return, so draw can reload this world even if the layout was not
  // found.
  m_world = worldIndex;
  m_loaded = true;
  m_texts = std::make_unique<guiManager>();
  m_missionButtons = std::make_unique<guiManager>();
  const WorldFacts facts = readWorld(worldIndex);
  Engine::iXML* selector = nullptr;
  if (!m_layout || !m_layout->getChild("mission_selector", selector)) return;
  Engine::iXML* sliderNode = nullptr;
  if (selector->getChild("mission_slider", sliderNode)) {
    m_slider = std::make_unique<cSlider>(nullptr);
    m_slider->load(sliderNode);
  }
  // Must exist before the buttons, which borrow it when a mission has no icon of its own.
  m_missionIcon = std::make_unique<gfxAnimation2>(selector, "icons");
  buildTexts(selector, facts.title, facts.tip, facts.total);

  cGameState* state = cGameState::getInstance();
  const int worldNumber = getWorldNumber(worldIndex);
  int previous = 0;
  int lastOpen = 0;
  for (int i = 0; i < facts.missions; ++i) {
    char key[64];
    std::snprintf(key, sizeof key, "world_%d_mission_%d_state", worldNumber, i);
    int shown = state ? state->getIntValue(key, 0) : 0;
    // A locked mission opens if it is the first or if the one before has state 2 or more. Stored
    // states 3, 0, 0 show as 3, 1, 0, because the newly opened second mission counts as 1. The
    // change is for display and is not written back.
    if (shown == 0 && (i == 0 || previous >= 2)) shown = 1;
    // A mission may bring an icon of its own; the shared one shows its number.
    std::shared_ptr<cWorld::sMissionIconConfig>* record = loadMissionIcon(worldIndex, i);
    // The record keeps ownership of the animation; the button gets a plain pointer.
    gfxAnimation2* own = record && *record ? (*record)->animation.get() : nullptr;
    auto* button = new cMissionButton(i + 1, own ? own : m_missionIcon.get(), shown);
    // If own is set, the record is known to exist, so the second test may read it; without own it
    // is not evaluated.
    if (!own || (*record)->needShowIndex) button->setupNumber(i, selector);
    button->m_layoutFile = kLayoutFile;
    button->m_layoutElement = "mission_" + std::to_string(i + 1);
    m_missionButtons->addObject(button);
    if (m_slider) m_slider->addItem(button);
    // The last open mission wins; it serves as the start page when no last played mission is
    // stored.
    if (state && worldIndex == state->m_currentWorld && shown == 1) lastOpen = i;
    previous = shown;
  }
  if (m_slider) {
    char key[64];
    std::snprintf(key, sizeof key, "last_played_mission_in_world_%d", worldNumber);
    const int last = state ? state->getIntValue(key, lastOpen) : lastOpen;
    // Turns a mission index into a page, so the page must hold at least one item. With 4 columns
    // and 3 rows, mission 13 is on page 13 / 12 = 1.
    m_slider->setCurrentPage(int(unsigned(last) / unsigned(m_pageColumns * m_pageRows)));
    m_slider->layoutItems();
  }
}

// Takes the world's number, not its index, so callers convert first. A hook that is not set counts
// as no save, and the header is read only once a save is known to exist.
bool cMissionSelector::hasSaveFor(int worldNumber, int missionIndex) const {
  if (!m_hooks.hasBattleSave || !m_hooks.hasBattleSave()) return false;
  int savedWorld = 0;
  int savedMission = 0;
  return m_hooks.readBattleSaveHeader && m_hooks.readBattleSaveHeader(savedWorld, savedMission) &&
         savedWorld == worldNumber && savedMission == missionIndex;
}

int cMissionSelector::update(float elapsed) {
  cGameState* state = cGameState::getInstance();
  if (m_resumeDialog) {
    // Back on the question leaves everything as it was: the save stays.
    if (takeBackRequest()) {
      m_resumeDialog.reset();
      return 0;
    }
    // Cleared before the dialog's update and read after it, so only an answer given during that
    // call counts.
    m_resumeAnswer = 0;
    if (!m_resumeDialog->update(elapsed)) return 0;
    const int answer = m_resumeAnswer;
    // The handlers just hide the dialog; it is destroyed here, after its own update has returned.
    m_resumeDialog.reset();
    // Answer 1 continues the saved battle. For answer 2 the handler has already deleted the save,
    // so the mission starts from its briefing.
    if (answer == 1) return 1;
    if (answer == 2) openBriefing();
    return 0;
  }
  if (m_briefing) {
    m_briefing->update(elapsed);
    const int result = m_briefing->getResult();
    if (result == cMissionGoalsView::kAccepted) {
      m_briefing.reset();
      // Another mission starts afresh: the save of the one left behind goes.
      if (state && m_hooks.hasBattleSave && m_hooks.hasBattleSave() &&
          !hasSaveFor(getWorldNumber(state->m_currentWorld), state->m_currentMission) &&
          m_hooks.deleteBattleSave)
        m_hooks.deleteBattleSave();
      return 1;
    }
    // Closing returns to the list; a saved battle is left as it is.
    if (result == cMissionGoalsView::kClosed) m_briefing.reset();
    return 0;
  }
  const bool sliding = m_slider ? m_slider->update(elapsed) : false;
  if (m_texts) m_texts->update(elapsed, nullptr);
  const int id = m_missionButtons ? m_missionButtons->update(elapsed, nullptr) : 0;
  // A click that comes while the list slides is dropped. Button ids start at 1, so 0 means no
  // button was hit.
  if (sliding || id < 1 || !state) return 0;
  // Id 5 is mission index 4. It must be stored before openBriefing, which takes the mission from
  // the game state.
  state->m_currentMission = id - 1;
  if (hasSaveFor(getWorldNumber(state->m_currentWorld), id - 1)) {
    openResumeDialog();
    return 0;
  }
  openBriefing();
  return 0;
}

void cMissionSelector::openBriefing() {
  cGameState* state = cGameState::getInstance();
  // A new view is built each time, because the captions' placeholders are used up by the first
  // mission set.
  m_briefing = std::make_unique<cMissionGoalsView>();
  if (state) m_briefing->setMission(state->m_currentWorld, state->m_currentMission);
  m_briefing->open();
}

void cMissionSelector::openResumeDialog() {
  m_resumeDialog = std::make_unique<cDialog>(kResumeLayout);
  // The handlers are static and get this object as their data, so the selector must outlive the
  // dialog.
  m_resumeDialog->setLeftButtonHandler(&cMissionSelector::onResumeContinue, this);
  m_resumeDialog->setRightButtonHandler(&cMissionSelector::onResumeNewGame, this);
  m_resumeDialog->show(true);
}

void cMissionSelector::onResumeContinue(void* data) {
  auto* self = static_cast<cMissionSelector*>(data);
  self->m_resumeAnswer = 1;
  self->m_resumeDialog->show(false);
}

void cMissionSelector::onResumeNewGame(void* data) {
  auto* self = static_cast<cMissionSelector*>(data);
  // The save goes before the briefing opens, so closing that briefing does not bring the old
  // battle back.
  if (self->m_hooks.deleteBattleSave) self->m_hooks.deleteBattleSave();
  self->m_resumeAnswer = 2;
  self->m_resumeDialog->show(false);
}

void cMissionSelector::draw() {
  // Positions depend on the screen size, so a change rebuilds the list for the same world.
  // m_loaded keeps this from happening before the first load or after unload.
  if (m_loaded && gfxRenderer::screenSizeChanged()) {
    unload();
    load(m_world);
  }
  if (m_texts) m_texts->draw();
  if (m_missionButtons) m_missionButtons->draw();
  if (m_slider) m_slider->draw();
  // The resume question and the briefing are drawn last so that they cover the list.
  if (m_resumeDialog) m_resumeDialog->draw();
  if (m_briefing) m_briefing->draw();
}
