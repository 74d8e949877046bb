// cEditor: the level editor, a layer over a running battle that edits the
// battle's mission in its world file. It owns the five modes (tower cells,
// paths, object places, crossroads, bridges; the first is current at the
// start), a column of buttons ("undo", "next mode", "zoom out", "zoom in",
// "save all") and an info text with the current mode's description.
//
// Whoever creates it: a battle must be running (its camera, cPanZoom::getInstance,
// is used for every zoom step and pointer conversion) and must outlive the
// editor; switch it on with setActive(true); call update and draw every frame
// (draw after the battle: the editor draws in screen coordinates and puts the
// renderer's view back as it found it).
//
// "save all" lets every mode write into the world document, writes it to the
// world's file (the path of "game/worlds.xml", as a user-folder file) and the
// tower-cell mask beside it, then every mode reads the mission again from the
// document, which holds what the file now says. When anything could
// not be written, nothing is read back: every edit stays, the info text says
// "save failed" with the file's path, and the log gets an "(EE) " line.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/cResourceHandle.h"

namespace Engine {
class cXML;
class iXML;
}  // namespace Engine
class cAnimatedText;
class cEditorMode;
class guiManager;

class cEditor {
 public:
  // The shell's widgets (ids of the buttons).
  enum Button : int {
    kInfoText = 0,
    kNextMode = 1,
    kSaveAll = 2,
    kUndo = 3,
    kZoomIn = 4,
    kZoomOut = 5,
  };
  // One zoom step multiplies (zoom out) or divides (zoom in) the zoom by this.
  static constexpr float kZoomStepFactor = 0.65f;
  // The editor's zoom steps stay within plus or minus this many.
  static constexpr int kMaxZoomSteps = 8;
  // Number of modes.
  static constexpr int kModeCount = 5;

  cEditor();
  virtual ~cEditor();
  cEditor(const cEditor&) = delete;
  cEditor& operator=(const cEditor&) = delete;

  void setActive(bool on);
  bool isActive() const { return m_active; }
  void update(float dt);
  void draw();

  void nextMode();
  void undo();
  // Steps the battle's zoom (positive: in); the editor's net steps stay
  // within kMaxZoomSteps, steps past the limit do nothing.
  void zoom(int steps);
  void resetZoom();
  // True when everything was written and read back.
  bool saveAll();
  void loadWorld(bool keepCached);
  void loadModes();

  int getModeIndex() const { return m_modeIndex; }
  cEditorMode* getMode(int index) const;
  cEditorMode* getCurrentMode() const { return getMode(m_modeIndex); }
  int getZoomSteps() const { return m_zoomSteps; }
  // The info text's widget (null without the layout) and what it shows.
  cAnimatedText* getInfoText() const { return m_infoText; }
  std::wstring getInfo() const;
  // The path of the world file being edited ("" when the world has none).
  std::string getWorldPath() const;
  // Every file a save wrote so far (world files and masks), user-folder names.
  const std::set<std::string>& getWrittenFiles() const { return m_writtenFiles; }
  Engine::cXML* getWorldDocument() const { return m_worldXml.get(); }

 private:
  void createGui();
  // The mission element the modes edit in the held document, or null.
  Engine::iXML* findMission() const;

  int m_modeIndex = 0;
  bool m_active = false;
  std::vector<std::unique_ptr<cEditorMode>> m_modes;
  cAnimatedText* m_infoText = nullptr;  // owned by m_gui
  std::unique_ptr<guiManager> m_gui;
  Engine::cResourceHandle<Engine::cXML> m_worldXml;
  int m_zoomSteps = 0;
  float m_lastZoom = 1.0f;
  // The path of the last failed save; empty after a good one.
  std::string m_saveFailure;
  std::set<std::string> m_writtenFiles;
};
