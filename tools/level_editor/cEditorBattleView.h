// cEditorBattleView: the battle mode's screen of the level editor tool. On
// entering the mode it loads the game state's current world and mission as
// the battle does (cWorld), lays the battle camera over it (registered as the
// game's camera) and the editor on top, switched on. Each frame it draws the
// mission's map and then the editor; no waves run.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "App/cModeScreen.h"

class cEditor;
class cPanZoom;
class cWorld;

class cEditorBattleView : public cModeScreen {
 public:
  // `written` (may be null) gets the full path of every file the editor
  // writes, when the view lets go of the editor; it must outlive the view.
  explicit cEditorBattleView(std::set<std::string>* written = nullptr);
  ~cEditorBattleView() override;

  void beginLoading() override;
  int update(float dt) override;
  void draw() override;

  cEditor* getEditor() const { return m_editor.get(); }

 private:
  void close();

  std::unique_ptr<cWorld> m_world;
  std::unique_ptr<cPanZoom> m_camera;
  std::unique_ptr<cEditor> m_editor;
  std::set<std::string>* m_written = nullptr;
};
