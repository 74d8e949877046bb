#include "ui/cControl.h"

#include "ui/ViewRegistry.h"

namespace Engine {

cControl::cControl(cView* parent) : cView(parent) { m_alpha = 1.0f; }

cControl::~cControl() { removeFromDrawSet(this); }

void cControl::onShow() {
  addToDrawSet(this);
  cView::onShow();
}

void cControl::onHide() {
  removeFromDrawSet(this);
  cView::onHide();
}

void cControl::setDeep(float deep) {
  const bool listed = isInDrawSet(this);
  if (listed) removeFromDrawSet(this);
  m_deep = deep;
  if (listed) addToDrawSet(this);
}

}  // namespace Engine
