// cShopColumnPage: one column of the shop, a page of the shop's tabbed
// control named by its column type ("towers", "collections",
// "base_upgrades"). Its contents and its tab come from its layout; besides
// them it owns an emitter of the "glow_armory" effect, with which a derived
// column highlights its tab during a tutorial step (the base neither updates
// nor draws it). A plain cShopColumnPage has no behaviour of its own: the
// "base_upgrades" column, and the collections column until it gets its own.
//
// The base never reads the column's lock state; the shop view draws the lock
// overlay and a derived column that must freeze checks its own state.
//
// A column's lesson hint points at the column's own widgets, so leaving the
// column (or the shop) takes the hint away (seen) rather than leave it
// hanging over the next column or screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Gui/panels/cTabbedControlPageBase.h"

class cEmitter;
class cTabbedControlBase;
struct ToolTipTarget;

class cShopColumnPage : public cTabbedControlPageBase {
 public:
  static constexpr const char* kGlowEffect = "glow_armory";

  cShopColumnPage(std::int32_t id, cTabbedControlBase* tabs, const std::string& type);
  ~cShopColumnPage() override;

  // The tab page's load, a new glow emitter (replacing an earlier one; null
  // when the particle manager refuses it), then the page is enabled.
  void load(Engine::iXML* node) override;

  cEmitter* getGlowEmitter() const { return m_glowEmitter; }

  // Inactive: the column's hint is closed.
  void setActive(bool active) override;
  // Closes the column's hints, waiting or on screen.
  void closeHint();
  // Adds what a balloon over the shop must leave in view of this column
  // beyond the buttons of its own widget manager (which the shop keeps
  // clear itself): none for a plain column.
  virtual void keepControlsClear(ToolTipTarget& around) const {}

 protected:
  // The tooltip tips this column shows.
  virtual std::vector<unsigned> getHintTips() const { return {}; }

  cEmitter* m_glowEmitter = nullptr;
};
