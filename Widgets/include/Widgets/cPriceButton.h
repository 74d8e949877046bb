// cPriceButton: a button that carries a price. Over its visual it draws the
// price as before-text, number, after-text (the "price" element of its
// layout, a font layout with "string_before" and "string_after"), on a tag
// when the layout has a "price_back" button (its pictures placed from the
// visual's position, shown disabled while the button is). With
// affordability tracking on, every draw enables it only while the battle
// money of the game state covers the price, so an unaffordable button shows
// its "disabled" visual and takes no presses. A second, green glow around
// the button's picture is switched on by the owner to draw the player's eye;
// the price and its tag stay out of it, so that they read at every pulse.
//
// Ownership: the button owns its price text, tag and price glow; its owner's
// widget manager owns the button. Tracking does nothing while no game state
// exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Gui/widgets/guiButton.h"

class gfxFont;

class cPriceButton : public guiButton {
 public:
  // Loads the button and then its price part from node.
  cPriceButton(std::int32_t id, Engine::iXML* node);
  // From the named child of parent; without that child the button has
  // neither price text nor price glow.
  cPriceButton(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cPriceButton() override;

  void draw() override;
  // Advances both glows; returns the id.
  std::int32_t update(float elapsed) override;
  // Reads the price part only (the text and its before/after texts, and a new
  // glow); the constructors have loaded the button itself.
  void load(Engine::iXML* node) override;

  // A negative price is stored as 0; the text is rebuilt.
  virtual void setPrice(std::int32_t price);
  virtual std::int32_t getPrice() { return m_price; }
  // Switching it off keeps the enabled flag last computed.
  virtual void setTrackAffordability(bool on) { m_trackAffordability = on; }
  // Enabling restarts the pulse.
  virtual void setGlowEnabled(bool on);
  // The middle of the top edge of the current visual on screen, where hints
  // attach; untouched without a visual.
  virtual void getPricePoint(Engine::cVector2* out);

  gfxFont* getPriceText() const { return m_priceText; }
  // The tag under the price; null without "price_back".
  guiButton* getPriceTag() const { return m_priceTag.get(); }
  // Where the tag stands from the button's anchored picture point.
  const Engine::cVector2& getPriceTagOffset() const { return m_priceTagOffset; }
  cGlow* getPriceGlow() const { return m_priceGlow; }
  bool isTrackingAffordability() const { return m_trackAffordability; }

 protected:
  // With tracking on and a game state: enabled = money >= price, and the
  // visual follows.
  void applyAffordability();

  std::int32_t m_price = 0;
  bool m_trackAffordability = false;
  gfxFont* m_priceText = nullptr;
  cGlow* m_priceGlow = nullptr;
  std::wstring m_stringBefore;
  std::wstring m_stringAfter;
  // From "price_back", drawn under the price at the visual's position plus
  // its own; a derived button may take it over.
  std::unique_ptr<guiButton> m_priceTag;
  Engine::cVector2 m_priceTagOffset;
};
