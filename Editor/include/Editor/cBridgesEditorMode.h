// cBridgesEditorMode: the bridges of a mission, each a picture with an enter
// and an exit point. Two sub-modes, switched by the mode's own button "move
// bridges/points": moving drags a bridge picture (its points stay where they
// are); placing points selects a bridge with a press on its picture, then
// each press off that picture places its next point, enter and exit in turn.
// Bridges are neither added nor removed; save writes every bridge's
// "position", "enter_pos" and "exit_pos" into its own element.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Editor/cEditorMode.h"

class gfxAnimation2;
class guiManager;

struct cEditorBridge {
  int index = 0;  // child index in "bridges", and index in the mode's list
  Engine::cVector2 position;
  Engine::iXML* node = nullptr;  // the bridge's element; not owned
  Engine::cVector2 enterPos;
  Engine::cVector2 exitPos;
  std::shared_ptr<gfxAnimation2> animation;  // at `position`
};

class cBridgesEditorMode : public cEditorMode {
 public:
  // The mode's button.
  static constexpr std::int32_t kSwitchButton = 1;
  // Radius of the point marks, in world units.
  static constexpr float kPointRadius = 50.0f;
  static constexpr std::uint32_t kSelectedColor = 0xFF00FF00u;
  static constexpr std::uint32_t kOtherColor = 0xFF0000FFu;

  cBridgesEditorMode();
  ~cBridgesEditorMode() override;

  void update(float dt) override;
  void draw() override;
  std::wstring getDescription() override;
  bool save() override;
  void load(Engine::iXML* missionNode) override;

  bool pickBridge(float x, float y);
  void clearBridges();

  const std::vector<cEditorBridge>& getBridges() const { return m_bridges; }
  int getSelectedBridge() const { return m_selectedBridge; }
  bool isMoveMode() const { return m_moveMode; }
  bool isExitNext() const { return m_exitNext; }

 private:
  std::vector<cEditorBridge> m_bridges;
  std::unique_ptr<guiManager> m_gui;
  bool m_isDragging = false;
  int m_selectedBridge = -1;
  bool m_moveMode = true;
  bool m_exitNext = false;
  Engine::cVector2 m_backgroundOffset;
};
