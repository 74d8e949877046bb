// cCrossroadsEditorMode: the crossroad circles of a mission (a centre and a
// radius each). A press inside a circle removes the first such circle and
// starts a new one at the press point; the new circle's radius follows the
// pointer while the button is held and it is added on release when the radius
// is above kMinRadius. Save rewrites the "crossroads" element from the list
// (created when missing).
#pragma once

#include <list>

#include "Editor/cEditorMode.h"

struct cEditorCrossroad {
  Engine::cVector2 position;  // the centre, mode coordinates
  float radius = 0.0f;        // mode units
};

class cCrossroadsEditorMode : public cEditorMode {
 public:
  // A circle dragged out no further than this is not added.
  static constexpr float kMinRadius = 10.0f;
  // Circles are drawn in green, alpha 180.
  static constexpr std::uint32_t kColor = 0xB400FF00u;

  void update(float dt) override;
  void draw() override;
  std::wstring getDescription() override;
  bool save() override;
  void load(Engine::iXML* missionNode) override;

  const std::list<cEditorCrossroad>& getCrossroads() const { return m_crossroads; }
  bool isDrawing() const { return m_drawing; }

 private:
  std::list<cEditorCrossroad> m_crossroads;
  bool m_drawing = false;
  cEditorCrossroad m_pending;
  Engine::cVector2 m_backgroundOffset;
};
