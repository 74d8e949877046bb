// How a save goes: every mode writes into the mission element it holds (the
// tower-cell mode writes its mask file instead), the whole world document is
// written to the world's file, and only when all of it landed do the modes
// read the mission again (which drops every selection). A failed save reads
// nothing back, so the edits are still there for another try.
#include "Editor/cEditor.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "Battle/cPanZoom.h"
#include "Editor/cBridgesEditorMode.h"
#include "Editor/cCrossroadsEditorMode.h"
#include "Editor/cObjectsEditorMode.h"
#include "Editor/cPathEditorMode.h"
#include "Editor/cTowerEditorMode.h"
#include "EditorLayout.h"
#include "Engine/FileSeam.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/cAnimatedText.h"

namespace {

constexpr const char* kCatalogue = "game/worlds.xml";

// factor^steps in single precision by repeated squaring.
float power(float factor, int steps) {
  float result = 1.0f;
  while (steps > 0) {
    if (steps & 1) result *= factor;
    factor *= factor;
    steps >>= 1;
  }
  return result;
}

}  // namespace

cEditor::cEditor() {
  m_modes.push_back(std::make_unique<cTowerEditorMode>());
  m_modes.push_back(std::make_unique<cPathEditorMode>());
  m_modes.push_back(std::make_unique<cObjectsEditorMode>());
  m_modes.push_back(std::make_unique<cCrossroadsEditorMode>());
  m_modes.push_back(std::make_unique<cBridgesEditorMode>());
  if (cPanZoom* camera = cPanZoom::getInstance()) m_lastZoom = camera->getZoom();
  loadWorld(true);
  createGui();
  m_modeIndex = 0;
}

cEditor::~cEditor() {
  for (auto& mode : m_modes) mode.reset();
  m_gui.reset();
}

cEditorMode* cEditor::getMode(int index) const {
  return index >= 0 && index < static_cast<int>(m_modes.size()) ? m_modes[index].get() : nullptr;
}

void cEditor::createGui() {
  m_gui = std::make_unique<guiManager>();
  m_infoText = nullptr;
  auto layout = editorlayout::open();
  Engine::iXML* info = nullptr;
  if (!layout || !layout->getChild(editorlayout::kInfoElement, info) || !info) {
    Engine::debugPrint("(WW) cEditor: %s has no %s", editorlayout::kLayout,
                       editorlayout::kInfoElement);
  } else {
    m_infoText = new cAnimatedText(kInfoText, layout.get(), editorlayout::kInfoElement);
    m_infoText->setPosition(
        Engine::cVector2(static_cast<float>(gfxRenderer::screenWidth()) * 0.5f, 40.0f));
    m_gui->addObject(m_infoText);
  }
  struct Row {
    int id;
    const wchar_t* caption;
    float y;
  };
  const Row rows[] = {{kUndo, L"undo", 50.0f},
                      {kNextMode, L"next mode", 120.0f},
                      {kSaveAll, L"save all", 290.0f},
                      {kZoomIn, L"zoom in", 220.0f},
                      {kZoomOut, L"zoom out", 170.0f}};
  for (const Row& row : rows)
    editorlayout::addButton(*m_gui, layout.get(), row.id, row.caption,
                            Engine::cVector2(0.0f, row.y));
}

std::string cEditor::getWorldPath() const {
  const cGameState* state = cGameState::getInstance();
  // Tournament battles are played in the current world as well.
  const int worldIndex = state ? state->m_currentWorld : 0;
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return {};
  Engine::cResourceHandle<Engine::cXML> catalogue;
  catalogue.adopt(resources->getXML(kCatalogue));
  return getPathAttribute(findWorldNode(catalogue.get(), worldIndex));
}

void cEditor::loadWorld(bool keepCached) {
  const std::string path = getWorldPath();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  m_worldXml = Engine::cResourceHandle<Engine::cXML>();
  if (!resources || path.empty()) {
    Engine::debugPrint("(WW) cEditor: the current world has no world file");
    return;
  }
  if (!keepCached) resources->dropResource(path);
  m_worldXml.adopt(resources->getXML(path));
  loadModes();
}

Engine::iXML* cEditor::findMission() const {
  const cGameState* state = cGameState::getInstance();
  Engine::iXML* mission = nullptr;
  if (!m_worldXml || !state || !m_worldXml->getChildAt(state->m_currentMission, mission, nullptr))
    return nullptr;
  return mission;
}

void cEditor::loadModes() {
  Engine::iXML* mission = findMission();
  if (!mission) return;
  for (auto& mode : m_modes) mode->load(mission);
}

void cEditor::setActive(bool on) {
  if (on == m_active) return;
  m_active = on;
  if (!on) resetZoom();
}

void cEditor::nextMode() {
  m_modeIndex = m_modeIndex + 1 < static_cast<int>(m_modes.size()) ? m_modeIndex + 1 : 0;
}

void cEditor::undo() {
  if (cEditorMode* mode = getCurrentMode()) mode->reload();
}

void cEditor::zoom(int steps) {
  // Unlimited steps would drive the zoom to 0 or to infinity.
  const int target = std::clamp(m_zoomSteps + steps, -kMaxZoomSteps, kMaxZoomSteps);
  steps = target - m_zoomSteps;
  m_zoomSteps = target;
  cPanZoom* camera = cPanZoom::getInstance();
  if (steps == 0 || !camera) return;
  const float current = camera->getZoom();
  const float next = steps > 0 ? current / power(kZoomStepFactor, steps)
                               : current * power(kZoomStepFactor, -steps);
  camera->setZoomCentered(next);
  m_lastZoom = camera->getZoom();
}

void cEditor::resetZoom() { zoom(-m_zoomSteps); }

bool cEditor::saveAll() {
  Engine::iXML* mission = findMission();
  // An empty document (no world file could be read) is not written over the
  // bundled one: the modes hold nothing of it.
  if (m_worldXml && mission) {
    std::string failure;
    for (auto& mode : m_modes)
      if (!mode->save() && failure.empty()) {
        auto* tower = dynamic_cast<cTowerEditorMode*>(mode.get());
        failure = tower ? tower->getMaskPath() : getWorldPath();
      }
    const std::string path = getWorldPath();
    bool written = false;
    try {
      // Written from the held document, which stays cached under its name:
      // it is exactly what the file now says (character data and comments
      // are not kept), so every reader of the world keeps a live document.
      std::string text;
      m_worldXml->writeNode(text, 0, "root");
      const auto count = path.empty()
                             ? std::nullopt
                             : Engine::fileSeam::writeWholeFile(path, text.data(), text.size());
      written = count && *count == text.size();
    } catch (const std::exception& error) {
      Engine::debugPrint("(EE) cEditor: %s", error.what());
    }
    if (!written && failure.empty()) failure = path;
    if (!failure.empty()) {
      Engine::debugPrint("(EE) cEditor: save failed: %s", failure.c_str());
      m_saveFailure = failure;
      return false;
    }
    m_writtenFiles.insert(path);
    auto* tower = static_cast<cTowerEditorMode*>(m_modes[0].get());
    if (!tower->getMaskPath().empty() && !tower->getMask().empty())
      m_writtenFiles.insert(tower->getMaskPath());
  }
  m_saveFailure.clear();
  loadModes();
  return true;
}

std::wstring cEditor::getInfo() const {
  if (!m_saveFailure.empty()) return L"save failed: " + Engine::utf8StringToWide(m_saveFailure);
  cEditorMode* mode = getCurrentMode();
  return mode ? mode->getDescription() : std::wstring();
}

void cEditor::update(float dt) {
  if (!m_active) return;
  if (cPanZoom* camera = cPanZoom::getInstance(); camera && camera->getZoom() != m_lastZoom) {
    // Something else moved the zoom: the editor's steps start again from it.
    m_zoomSteps = 0;
    m_lastZoom = camera->getZoom();
  }
  switch (m_gui->update(dt, nullptr)) {
    case kUndo:
      undo();
      break;
    case kNextMode:
      m_saveFailure.clear();
      nextMode();
      break;
    case kZoomOut:
      zoom(-1);
      break;
    case kZoomIn:
      zoom(1);
      break;
    case kSaveAll:
      saveAll();
      break;
    default:
      break;
  }
  cEditorMode* mode = getCurrentMode();
  if (!mode) return;
  mode->update(dt);
  if (m_infoText) m_infoText->setText(getInfo());
}

void cEditor::draw() {
  if (!m_active) return;
  gfxRenderer* renderer = gfxRenderer::getInstance();
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;
  if (renderer) {
    // The editor draws in screen coordinates.
    renderer->getViewOffset(&x, &y);
    scale = renderer->getViewScale();
    renderer->setViewOffset(0.0f, 0.0f);
    renderer->setViewScale(1.0f);
    renderer->applyViewTransform();
  }
  m_gui->draw();
  if (cEditorMode* mode = getCurrentMode()) mode->draw();
  if (renderer) {
    renderer->flush();
    renderer->setViewOffset(x, y);
    renderer->setViewScale(scale);
    renderer->applyViewTransform();
  }
}
