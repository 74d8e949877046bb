/*
 * Shows the game-over dialog with the mission number and two buttons, each with its own optional
 * handler. The constructor builds the widgets from the layout, show() refreshes the number when
 * the dialog opens, and update() turns a press into a handler call and then hides the dialog. The
 * handlers' data pointers are stored as given, so what they point to must last as long as the
 * handler may be called.
 */
#include "Battle/hud/cGameOver.h"

#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/cGameState.h"
#include "Widgets/cBackground.h"

cGameOver::cGameOver() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  // The document stays cached for the next dialog.
  Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> handle;
  if (resources) handle.adopt(resources->getXML(kLayout));
  Engine::iXML* document = handle.get();
  if (!document) return;
  m_layoutFile = kLayout;
  load(document);
  Engine::iXML* particles = nullptr;
  if (document->getChild("particles", particles)) {
    m_background = std::make_unique<cBackground>();
    const Engine::cVector2 offset(0.0f, 0.0f);
    m_background->load(document, &offset, true);
  }
  m_guiManager->addObject(
      tag(new guiText(kMissionNumberId, document, "mission_number"), "mission_number"));
  m_guiManager->addObject(tag(new guiButtonEx(kMainMenuId, document, "btnmainmenu"), "btnmainmenu"));
  m_guiManager->addObject(
      tag(new guiButtonEx(kMissionSelectorId, document, "btnmissionselector"), "btnmissionselector"));
  m_guiManager->setOriginAll(m_position);
}

cGameOver::~cGameOver() = default;

void cGameOver::setMainMenuHandler(ButtonHandler handler, void* data) {
  m_mainMenuHandler = handler;
  m_mainMenuData = data;
}

void cGameOver::setMissionSelectorHandler(ButtonHandler handler, void* data) {
  m_missionSelectorHandler = handler;
  m_missionSelectorData = data;
}

void cGameOver::show(bool shown) {
  m_isShown = shown;
  // Without a gui manager there is no number to fill in, but the shown flag is set all the same.
  if (!shown || !m_guiManager) return;
  cGameState* state = cGameState::getInstance();
  auto* number = dynamic_cast<guiText*>(m_guiManager->getObject(kMissionNumberId));
  // Missions are counted from 0 and shown from 1, so index 4 reads as 5.
  if (state && number) number->setText(std::to_wstring(state->m_currentMission + 1));
}

void cGameOver::draw() {
  if (m_background && m_isLoaded && m_isShown) m_background->draw();
  cDialog::draw();
}

bool cGameOver::update(float dt) {
  // Held by copy because the base update or a handler may delete the dialog; after either, the
  // flag decides whether members may still be used.
  const std::shared_ptr<bool> alive = m_alive;
  cDialog::update(dt);
  if (!*alive) return true;
  // An id of 0 means no press and returns false. The right button returns true here, with no
  // handler called and no hiding.
  if (m_pressedId == 0 || m_pressedId == kRightButtonId) return m_pressedId != 0;
  if (m_pressedId == kMainMenuId && m_mainMenuHandler) m_mainMenuHandler(m_mainMenuData);
  if (m_pressedId == kMissionSelectorId && m_missionSelectorHandler)
    m_missionSelectorHandler(m_missionSelectorData);
  if (!*alive) return true;
  show(false);
  return true;
}
