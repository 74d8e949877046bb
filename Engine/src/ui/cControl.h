// The drawable view: joins the draw set while it is effectively visible,
// ordered by its depth (smaller is further back).
//
// For now only what the view registry needs: the depth and the draw-set
// membership. Geometry, states and drawing come with the full control.
#pragma once

#include "ui/cView.h"

namespace Engine {

class cControl : public cView {
 public:
  explicit cControl(cView* parent = nullptr);
  ~cControl() override;

  bool isControl() const override { return true; }
  void onShow() override;
  void onHide() override;

  float getDeep() const { return m_deep; }
  // Re-sorts the control in the draw set.
  virtual void setDeep(float deep);

 protected:
  float m_deep = 0.0f;
};

}  // namespace Engine
