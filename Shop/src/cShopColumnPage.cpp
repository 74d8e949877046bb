/*
 * A shop tab page that owns a glow emitter and closes its hint tips when it stops being active.
 * load replaces the emitter and the destructor deletes it.
 */
#include "Shop/cShopColumnPage.h"

#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Widgets/cToolTip.h"

cShopColumnPage::cShopColumnPage(std::int32_t id, cTabbedControlBase* tabs,
                                 const std::string& type)
    : cTabbedControlPageBase(id, tabs, type) {}

cShopColumnPage::~cShopColumnPage() { delete m_glowEmitter; }

void cShopColumnPage::load(Engine::iXML* node) {
  cTabbedControlPageBase::load(node);
  cEmitter* emitter = nullptr;
  if (cExplodingManager* particles = getExplodingManager())
    emitter = particles->createExternalEmitter(kGlowEffect, nullptr, false);
  // Compared first, so that an emitter handed back unchanged is not deleted and then kept. With no
  // particle manager the old one is dropped.
  if (emitter != m_glowEmitter) delete m_glowEmitter;
  m_glowEmitter = emitter;
  setEnabled(true);
}

void cShopColumnPage::setActive(bool active) {
  cTabbedControlPageBase::setActive(active);
  if (!active) closeHint();
}

void cShopColumnPage::closeHint() {
  cToolTip* tips = cToolTip::getInstance();
  if (!tips) return;
  for (const unsigned tip : getHintTips()) tips->closeTip(tip);
}
