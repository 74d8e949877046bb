/*
 * Builds the in-game menu dialog from its layout file and turns a pressed button into a call of
 * the handler registered for it. The constructor creates the widgets and places them, and
 * setMissionInfo fills the two texts. Each update lets the base dialog handle the frame first and
 * then acts on m_pressedId; restart and quit also close the timed "play_mission" report before
 * their handler runs.
 */
#include "Battle/hud/cInGameMenu.h"

#include <memory>

#include "Engine/iReportSystem.h"
#include "Engine/iXML.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"

cInGameMenu::cInGameMenu() {
  const XmlHandle layout = adoptXml(openLayout(kLayoutPath));
  if (!layout) return;
  m_layoutFile = kLayoutPath;
  load(layout.get());
  const struct {
    std::int32_t id;
    const char* child;
    bool text;
  } widgets[] = {{kWorldName, "info_world_name", true}, {kMissionNumber, "info_mission_nr", true},
                 {kRestart, "btnrestart", false},       {kMissions, "btnmission", false},
                 {kShop, "btnshop", false},             {kOptions, "btnoptions", false}};
  for (const auto& w : widgets) {
    guiObject* made = w.text ? static_cast<guiObject*>(new guiText(w.id, layout.get(), w.child))
                             : new guiButtonEx(w.id, layout.get(), w.child);
    m_guiManager->addObject(tag(made, w.child));
  }
  Engine::iXML* exit = nullptr;
  // The exit button is made only when the layout has a node for it; the six widgets above are
  // created without that test.
  if (layout->getChild("btnexit", exit) && exit)
    m_guiManager->addObject(tag(new guiButtonEx(kExit, layout.get(), "btnexit"), "btnexit"));
  m_guiManager->setOriginAll(m_position);
}

// The index counts from 0 and the shown number from 1, so index 0 reads "1".
void cInGameMenu::setMissionInfo(const std::wstring& worldTitle, int missionIndex) {
  if (auto* title = dynamic_cast<guiText*>(findGuiObject(kWorldName))) title->setText(worldTitle);
  if (auto* number = dynamic_cast<guiText*>(findGuiObject(kMissionNumber)))
    number->setText(std::to_wstring(missionIndex + 1));
}

std::string cInGameMenu::currentWorldMissionId() {
  const cGameState* state = cGameState::getInstance();
  if (!state) return "0_0";
  return std::to_string(getWorldNumber(state->m_currentWorld)) + "_" +
         std::to_string(state->m_currentMission);
}

// Without a handler the report stays open as well. The report comes first because the handler may
// delete the menu, and slot is one of its members.
void cInGameMenu::endMission(const Slot& slot, const char* reason) {
  if (!slot.handler) return;
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance()) {
    const std::string id = currentWorldMissionId();
    reports->endTimedEvent("play_mission", "world_mission_id", id.c_str(), "reason", reason,
                           nullptr);
  }
  slot.handler(slot.data);
}

bool cInGameMenu::update(float elapsed) {
  // A handler may delete the menu: nothing is touched after it then.
  const std::shared_ptr<bool> alive = m_alive;
  cDialog::update(elapsed);
  if (!*alive) return true;
  const std::int32_t pressed = m_pressedId;
  switch (pressed) {
    case kRestart:
      endMission(m_restart, "restart");
      break;
    case kMissions:
      endMission(m_quit, "quit");
      break;
    case kShop:
      if (m_shop.handler) m_shop.handler(m_shop.data);
      break;
    case kOptions:
      if (m_options.handler) m_options.handler(m_options.data);
      break;
    case kExit:
      if (m_exit.handler) m_exit.handler(m_exit.data);
      break;
    default:
      break;
  }
  if (!*alive) return true;
  // Shop and options leave the menu open beneath them; restart, missions and exit hide it.
  if (pressed != 0 && pressed != kShop && pressed != kOptions) show(false);
  return pressed != 0;
}
