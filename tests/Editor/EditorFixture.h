// The level editor over a level of the battle fixture: the world, a camera
// registered as the battle's, the editor switched on, and the pointer through
// the real input service. One frame is what the game does once per update:
// the pointer-button edges, then the editor. At zoom 1 over a background as
// large as the screen, screen pixels are the file's coordinates.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../Battle/BattleFixture.h"
#include "Battle/cPanZoom.h"
#include "Editor/cEditor.h"
#include "Editor/cEditorMode.h"
#include "Engine/iFileManager.h"
#include "Gui/input/PointerButtons.h"

namespace editortest {

// The editor's widgets: every button is a 160 x 40 box standing on its
// position (hotspot at the bottom-left corner), the info text centred.
inline const char* kEditorLayout =
    "<menu><btninternalleditor deep=\"5\"><button>"
    "<out rect=\"0,0,160,40\" hotspot=\"0,40\" color=\"FF3B4A2C\"/>"
    "<pressed rect=\"0,0,160,40\" hotspot=\"0,40\" color=\"FF55663F\"/></button>"
    "<caption font=\"fonts/small.font\" texture=\"fonts/small.png\" align=\"0\" position=\"80,-14\""
    " color=\"FFF1EAD2\"/></btninternalleditor>"
    "<info_world_name deep=\"5\" font=\"fonts/main.font\" texture=\"fonts/main.png\" align=\"0\""
    " color=\"FFF1EAD2\" speed=\"0\"/></menu>";

class EditorFixture : public battletest::BattleFixture {
 protected:
  // Starts the services over the data written so far, loads the first world's
  // mission and makes the editor over it.
  bool startEditor(int mission = 0, bool pixels = false) {
    writeData("game/in_game_menu.xml", kEditorLayout);
    if (!startBattle(pixels)) return false;
    m_state->m_currentWorld = 0;
    m_state->m_currentMission = mission;
    m_world = loadLevel(mission);
    m_camera = std::make_unique<cPanZoom>(m_world.get(), 0.0f, 1.0f);
    m_camera->resetView();
    m_editor = std::make_unique<cEditor>();
    m_editor->setActive(true);
    return true;
  }
  // The bundled campaign's first world (its first mission and mask).
  void useBundledWorld() {
    for (const char* name :
         {"atlases/maps.png", "maps/world_1_mission_1.png", "game/worlds.xml", "game/world_1.xml",
          "game/world_2.xml", "game/world_3.xml", "game/masks/world_1_mission_1.mask"})
      copyBundled(name);
  }
  void TearDown() override {
    m_editor.reset();
    m_camera.reset();
    m_world.reset();
    BattleFixture::TearDown();
  }

  void frame() {
    beginPointerButtonsFrame();
    m_editor->update(0.016f);
  }
  // The input service reads the cursor at its update.
  void point(int x, int y) {
    m_pointer->moveTo(x, y);
    m_input->update();
  }
  void moveTo(int x, int y) {
    point(x, y);
    frame();
  }
  void pressAt(int x, int y) {
    m_pointer->press(x, y);
    frame();
  }
  void release() {
    m_pointer->release();
    frame();
  }
  // The pointer comes to the point, presses and lets go there.
  void clickAt(int x, int y) {
    moveTo(x, y);
    pressAt(x, y);
    release();
  }
  // Press at one point, drag in steps to another, let go there.
  void dragFromTo(int x0, int y0, int x1, int y1) {
    moveTo(x0, y0);
    pressAt(x0, y0);
    for (int i = 1; i <= 4; ++i) {
      moveTo(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
    }
    release();
  }
  // A shell button by its row (see cEditor): x in the column, y above its foot.
  void clickShell(int y) { clickAt(80, y - 20); }
  void clickUndo() { clickShell(50); }
  void clickNextMode() { clickShell(120); }
  void clickZoomOut() { clickShell(170); }
  void clickZoomIn() { clickShell(220); }
  void clickSaveAll() { clickShell(290); }
  // A button of a mode's own panel, `above` pixels over the screen's foot.
  void clickPanel(int above) { clickAt(1024 - 160, 768 - above - 20); }

  template <class Mode>
  Mode& mode(int index) {
    return *dynamic_cast<Mode*>(m_editor->getMode(index));
  }
  // A user-folder file's payload (as the game reads it); empty when missing.
  std::string userFile(const std::string& name) {
    std::unique_ptr<Engine::iFile> file;
    if (Engine::iFileManager::getInstance()->isUserFile(name))
      file.reset(Engine::iFileManager::getInstance()->openRead(name));
    if (!file) return {};
    std::string bytes(file->getSize(), '\0');
    if (!bytes.empty()) bytes.resize(file->read(bytes.data(), std::uint32_t(bytes.size())));
    return bytes;
  }

  std::unique_ptr<cWorld> m_world;
  std::unique_ptr<cPanZoom> m_camera;
  std::unique_ptr<cEditor> m_editor;
};

}  // namespace editortest

namespace editortest {

// A catalogue of one world (game/w1.xml) with the given reference field and
// cell size; the cell picture is a strip of three 42-unit frames.
inline std::string smallCatalogue(const std::string& worldSize = "1024,768", int cellSize = 64) {
  return "<c world_size=\"" + worldSize + "\"><cell rect=\"0,0,42,42\" frames=\"3\" cell_size=\"" +
         std::to_string(cellSize) +
         "\"/><worlds><world world_number=\"7\" path=\"game/w1.xml\"/></worlds></c>";
}

// A world file of one mission over a 1104 x 828 background (80 x 60 more than
// the reference field: an offset of (40, 30)); `inside` goes into the
// mission's "background" element.
inline std::string smallWorld(const std::string& inside, const std::string& mask = "game/w1.mask") {
  return "<w><mission money_start=\"100\" lives=\"5\"><background mask=\"" + mask +
         "\"><background rect=\"0,0,1104,828\" color=\"FF405030\"/>" + inside +
         "</background></mission></w>";
}

}  // namespace editortest
