/*
 * Runs the selection screen as a state machine over worlds, missions and the tournament, with one
 * selector per state. load() builds the buttons, selectors and background from a shared layout
 * document, then enters the initial state; setState() unloads the selector being left before it
 * loads the next. update() serves the active selector before the buttons and returns a code that
 * tells the caller to stay, start a battle, open the shop or go to the main menu. unload()
 * releases the layout and saves the game, so load() has to run again before the screen is used.
 */
#include "Menus/selection/cSelectionManager.h"

#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/cSoundResource.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iSoundManager.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Menus/selection/cMissionSelector.h"
#include "Menus/selection/cTournamentSelector.h"
#include "Menus/selection/cWorldSelector.h"
#include "Progress/cGameState.h"
#include "Widgets/BackKey.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cBackground.h"

namespace {

// The one element name both builds the button and labels it; the caller passes the new button on
// to the manager.
guiButtonEx* makeButton(int id, Engine::iXML* root, const char* name) {
  auto* button = new guiButtonEx(id, root, name);
  button->m_layoutFile = cSelectionManager::kLayout;
  button->m_layoutElement = name;
  return button;
}

}  // namespace

cSelectionManager::cSelectionManager() = default;

cSelectionManager::~cSelectionManager() {
  // The selectors keep plain pointers into the layout, so they go here, while m_layout is still
  // held; it is released after this body.
  m_particles.reset();
  m_tournamentSelector.reset();
  m_missionSelector.reset();
  m_worldSelector.reset();
  m_background.reset();
  m_buttons.reset();
}

void cSelectionManager::load() {
  if (cExplodingManager* effects = getExplodingManager()) {
    effects->removeAllEffects();
    effects->spawnEffect("mission_selector_expl", nullptr, false);
  }
  // With kNone here, the setState() call at the end enters its state even if the screen was last
  // left in that same one.
  m_state = kNone;
  m_buttons = std::make_unique<guiManager>();
  // The old document goes first, so a layout nobody else holds is read anew.
  m_layout.reset();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (resources) m_layout.adopt(resources->getXML(kLayout));
  Engine::iXML* layout = m_layout.get();
  // Without a layout the state stays kNone, so no selector is loaded, updated or drawn.
  if (!layout) return;
  m_particles = std::make_unique<cBackground>();
  const Engine::cVector2 noOffset(0.0f, 0.0f);
  m_particles->load(layout, &noOffset, true);
  m_buttons->addObject(makeButton(kBackButton, layout, "btnback"));
  m_buttons->addObject(makeButton(kShopButton, layout, "btnshop"));
  m_worldSelector = std::make_unique<cWorldSelector>(layout);
  m_missionSelector = std::make_unique<cMissionSelector>(layout);
  m_missionSelector->setHooks(m_hooks);
  m_tournamentSelector = std::make_unique<cTournamentSelector>(layout);
  m_tournamentSelector->setHooks(m_hooks);
  m_background = std::make_unique<gfxSprite>(layout, "background");
  Engine::iXML* sounds = nullptr;
  if (m_layout->getChild("sounds", sounds)) {
    std::string name;
    Engine::parseStringW(name, sounds->getAttribute("click"));
    if (!name.empty()) m_clickSound.adopt(resources->getSound(name));
  }
  // This comes last because entering a state loads its selector, which must already exist and have
  // its hooks.
  setState(m_initialState);
}

void cSelectionManager::setState(int state) {
  // Asking for the current state does nothing; in particular it does not reload the selector.
  if (state == m_state) return;
  if (m_state == kWorlds && m_worldSelector) m_worldSelector->unload();
  if (m_state == kMissions && m_missionSelector) m_missionSelector->unload();
  if (m_state == kTournament && m_tournamentSelector) m_tournamentSelector->unload();
  m_state = state;
  if (m_buttons) m_buttons->setVisible(kShopButton, state == kMissions);
  if (state == kWorlds && m_worldSelector) m_worldSelector->load();
  if (state == kMissions && m_missionSelector) {
    // Undoes the flag that cTournamentSelector::prepareBattle() sets, so a mission picked after a
    // visit to the tournament counts as an ordinary one.
    if (cGameState* game = cGameState::getInstance()) game->m_tournamentBattle = false;
    // The world selector was unloaded a few lines up, but that drops its icons and slide page and
    // leaves the selected world readable.
    m_missionSelector->load(m_worldSelector ? m_worldSelector->m_selectedWorld : 0);
  }
  if (state == kTournament && m_tournamentSelector) m_tournamentSelector->load();
}

int cSelectionManager::update(float elapsed) {
  if (m_state == kWorlds && m_worldSelector && m_worldSelector->update(elapsed) == 1) {
    if (Engine::iSoundManager* sound = Engine::iSoundManager::getInstance())
      if (m_clickSound.get()) sound->playSoundResource(m_clickSound.get());
    // The mission selector is loaded at once but gets its first update in the next call; this call
    // goes on to the buttons.
    setState(kMissions);
  } else if (m_state == kMissions && m_missionSelector) {
    if (m_missionSelector->update(elapsed) == 1) return kBattle;
  } else if (m_state == kTournament && m_tournamentSelector) {
    if (m_tournamentSelector->update(elapsed) == 1) return kBattle;
    // While the resume question is open the buttons below it get no update, so a press cannot
    // leave the screen under it.
    if (m_tournamentSelector->getResumeDialog()) return kStay;
  }
  // Under the briefing or a question the buttons rest, and a back request
  // stays pending: the application takes it back to the main menu.
  if (m_missionSelector && m_missionSelector->isModal()) return kStay;
  if (!m_buttons) return kStay;
  int id = m_buttons->update(elapsed, nullptr);
  // A back request is taken only when no button was pressed in this call, and then follows the
  // same path as the back button.
  if (id == 0 && takeBackRequest()) id = kBackButton;
  if (id == kBackButton) {
    // Back climbs one level: from missions or the tournament to the worlds, and from the worlds to
    // the main menu.
    if (m_state == kWorlds) return kMainMenu;
    if (m_state == kMissions || m_state == kTournament) setState(kWorlds);
    return kStay;
  }
  if (id == kShopButton) return kShop;
  return kStay;
}

void cSelectionManager::draw() {
  // Later calls paint over earlier ones: background, particles, effects, buttons, then the active
  // selector on top.
  if (m_background) m_background->draw();
  if (m_particles) m_particles->draw();
  if (cExplodingManager* effects = getExplodingManager()) effects->drawEffects();
  if (m_buttons) {
    m_buttons->setVisible(kShopButton, m_state == kMissions);
    m_buttons->draw();
  }
  if (m_state == kWorlds && m_worldSelector) m_worldSelector->draw();
  if (m_state == kMissions && m_missionSelector) m_missionSelector->draw();
  if (m_state == kTournament && m_tournamentSelector) m_tournamentSelector->draw();
}

void cSelectionManager::unload() {
  m_clickSound.reset();
  m_state = kNone;
  if (m_worldSelector) m_worldSelector->unload();
  if (m_missionSelector) m_missionSelector->unload();
  if (m_tournamentSelector) m_tournamentSelector->unload();
  m_particles.reset();
  m_buttons.reset();
  m_background.reset();
  m_layout.reset();
  // Values the selectors wrote to the game state, such as the last world page, are saved on
  // leaving.
  if (cGameState* game = cGameState::getInstance()) game->saveGame();
}
