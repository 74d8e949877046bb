// cPathEditorMode: the enemy paths of a mission and their satellite
// (alternative) paths. A panel of five buttons gives commands: "add path",
// "add alternative path to selected" and "add point to path" wait for the
// next press on the map and act there; "delete selected path" acts at once;
// "delete point" removes the next base point the pointer hovers. Hovering a
// base point selects it and its path; holding the button drags it.
//
// The mode owns its paths. A satellite is held by the path that lists it
// (cPath's satellite list); every holder stands before its satellites in the
// list, so paths are deleted front to back safely. Save rewrites "pathes"
// (paths that are no satellite) and "satellite_pathes" (with "satellite_of",
// the first holder's id).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Editor/cEditorMode.h"

class cPath;
class guiManager;

class cPathEditorMode : public cEditorMode {
 public:
  enum Command : std::int32_t {
    kNoCommand = 0,
    kAddPath = 1,
    kAddSatellite = 2,
    kDeletePath = 3,
    kAddPoint = 4,
    kDeletePoint = 5,
  };
  // A base point is picked within this many screen pixels.
  static constexpr float kPickPixels = 10.0f;
  // The curve is drawn through every this many samples.
  static constexpr unsigned kSampleStride = 20;

  cPathEditorMode();
  ~cPathEditorMode() override;

  void update(float dt) override;
  void draw() override;
  std::wstring getDescription() override;
  bool save() override;
  void load(Engine::iXML* missionNode) override;

  void clear();
  // Takes the path out of the satellite relation, deletes it and drops it
  // from the list; null does nothing.
  void deletePath(cPath* path);
  // The smallest id (0 up) that no path has.
  int getFreePathId() const;
  bool pickPoint(float x, float y);

  const std::vector<cPath*>& getPaths() const { return m_paths; }
  cPath* getSelectedPath() const { return m_selectedPath; }
  int getSelectedPoint() const { return m_selectedPoint; }
  int getCommand() const { return m_command; }

 private:
  void createPanel();
  cPath* readPath(Engine::iXML* node);
  std::uint32_t colorOf(const cPath* path) const;

  std::vector<cPath*> m_paths;
  cPath* m_selectedPath = nullptr;
  int m_selectedPoint = -1;
  std::int32_t m_command = kNoCommand;
  bool m_isDragging = false;
  std::unique_ptr<guiManager> m_panel;
  Engine::cVector2 m_backgroundOffset;
};
