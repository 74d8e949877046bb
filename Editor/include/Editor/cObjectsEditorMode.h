// cObjectsEditorMode: the decorative object places of a mission. Each place
// names a template of "objectslist" by number ("id") and has a position; the
// designer drags places with the pointer (no adding or deleting). A place is
// shown and picked with template id modulo the template count; the id itself
// is written back as read. Without templates the places are drawn as small
// markers, cannot be picked and are saved unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Editor/cEditorMode.h"

class gfxAnimation2;

struct cObjectPlace {
  std::uint32_t id = 0;       // template number; 0 when the file gives none
  Engine::cVector2 position;  // mode coordinates
};

class cObjectsEditorMode : public cEditorMode {
 public:
  // Side of the marker of a place without templates, in pixels.
  static constexpr float kMarkerSize = 12.0f;
  static constexpr std::uint32_t kMarkerColor = 0xFFFFD27Au;

  cObjectsEditorMode();
  ~cObjectsEditorMode() override;

  void update(float dt) override;
  void draw() override;
  std::wstring getDescription() override;
  bool save() override;
  void load(Engine::iXML* missionNode) override;

  void clear();
  // Selects the first place whose template picture (scale 1) holds the point
  // (mode coordinates).
  bool pickObject(float x, float y);

  const std::vector<cObjectPlace>& getObjects() const { return m_objects; }
  int getSelectedObject() const { return m_selectedObject; }

 private:
  gfxAnimation2* templateOf(const cObjectPlace& place) const;

  std::vector<cObjectPlace> m_objects;
  std::vector<std::unique_ptr<gfxAnimation2>> m_templates;
  bool m_isDragging = false;
  int m_selectedObject = -1;
  Engine::cVector2 m_backgroundOffset;
};
