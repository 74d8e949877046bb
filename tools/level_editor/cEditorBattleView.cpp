/*
 * Holds the world, camera and editor of one mission and rebuilds all three on each load. Updating
 * and drawing skip whatever is not there, so they also work before loading. The names of written
 * files leave the editor only when it is closed, by a new load or by destruction.
 */
#include "cEditorBattleView.h"

#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Editor/cEditor.h"
#include "Engine/TextUtils.h"
#include "Engine/iFileManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Progress/cGameState.h"

cEditorBattleView::cEditorBattleView(std::set<std::string>* written) : m_written(written) {}

cEditorBattleView::~cEditorBattleView() { close(); }

// Names are collected first, since they are lost with the editor; a repeated call finds no editor
// and adds nothing. The camera goes before the world it was given a pointer to.
void cEditorBattleView::close() {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (m_editor && m_written && files)
    for (const std::string& name : m_editor->getWrittenFiles())
      m_written->insert(Engine::wideToUtf8(files->getUserFolder()) + name);
  m_editor.reset();
  m_camera.reset();
  m_world.reset();
}

void cEditorBattleView::beginLoading() {
  close();
  const cGameState* state = cGameState::getInstance();
  m_world = std::make_unique<cWorld>();
  m_world->loadWorld(state ? state->m_currentWorld : 0);
  m_world->loadMission(state ? state->m_currentMission : 0);
  m_camera = std::make_unique<cPanZoom>(m_world.get(), 0.0f, 1.0f);
  m_camera->resetView();
  m_editor = std::make_unique<cEditor>();
  m_editor->setActive(true);
}

int cEditorBattleView::update(float dt) {
  if (m_editor) m_editor->update(dt);
  return kNothing;
}

void cEditorBattleView::draw() {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (renderer) renderer->clear(0.0f, 0.0f, 0.0f, 1.0f);
  if (m_camera && m_world) {
    m_camera->apply();
    m_world->drawBackground();
  }
  if (m_editor) m_editor->draw();
}
