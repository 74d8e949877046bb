// The confirmation dialogs of buying an extra hero deck slot: by stars, by
// coins, and the not-enough dialog shown when the stars do not cover the
// price. Each is a template dialog from its own layout with the children
// "buy_btn", "close_btn" and "caption"; the caption's text keeps its
// placeholders ("%dp" the price, "%da" the amount held, "%cur" in the
// not-enough dialog the amount held), which prepare fills in.
//
// Ownership: the hero slots own the three dialogs and outlive them.
#pragma once

#include <cstdint>
#include <string>

#include "Gui/dialogs/cTemplateDialog.h"

class cHeroSlots;

class cBuyHeroSlotsDlgBase : public cTemplateDialog {
 public:
  // Currencies of prepare.
  static constexpr int kStars = 1, kCoins = 2;

  cBuyHeroSlotsDlgBase(cHeroSlots* owner, const char* layoutPath);
  ~cBuyHeroSlotsDlgBase() override;

  void onLoaded() override;
  // The children's update; the back key (Escape) closes the dialog as its
  // close button would, buying nothing.
  std::int32_t update(float elapsed) override;
  // Keeps the price and fills the caption from its template.
  virtual void prepare(std::int32_t price, int currency);

  void setSlotIndex(std::int32_t index) { m_slotIndex = index; }
  std::int32_t getSlotIndex() const { return m_slotIndex; }
  std::int32_t getPrice() const { return m_price; }
  const std::wstring& getCaptionTemplate() const { return m_captionTemplate; }
  const char* getLayoutPath() const { return m_layoutPath; }

 protected:
  // The buy button's action; the base closes the dialog.
  virtual void onBuy() { close(); }

  cHeroSlots* m_owner = nullptr;
  std::int32_t m_price = 0;
  std::int32_t m_slotIndex = 0;
  std::wstring m_captionTemplate;

 private:
  static void onBuyReleased(guiObject* button);
  static void onCloseReleased(guiObject* button);

  const char* m_layoutPath;
};

class cBuyHeroSlotsByStars : public cBuyHeroSlotsDlgBase {
 public:
  static constexpr const char* kLayoutPath = "game/confirmation_buy_hero_deck_slot_by_stars.xml";
  explicit cBuyHeroSlotsByStars(cHeroSlots* owner) : cBuyHeroSlotsDlgBase(owner, kLayoutPath) {}

 protected:
  void onBuy() override;
};

class cBuyHeroSlotsByCoins : public cBuyHeroSlotsDlgBase {
 public:
  static constexpr const char* kLayoutPath = "game/confirmation_buy_hero_deck_slot_by_coins.xml";
  explicit cBuyHeroSlotsByCoins(cHeroSlots* owner) : cBuyHeroSlotsDlgBase(owner, kLayoutPath) {}

 protected:
  void onBuy() override;
};

class cNotEnoughDlg : public cBuyHeroSlotsDlgBase {
 public:
  static constexpr const char* kLayoutPath = "game/confirmation_not_enough.xml";
  explicit cNotEnoughDlg(cHeroSlots* owner) : cBuyHeroSlotsDlgBase(owner, kLayoutPath) {}
  // The base's caption, then "%cur" becomes the amount held.
  void prepare(std::int32_t price, int currency) override;
};

// The first occurrence of `placeholder` in text replaced by the number;
// everything else stays as written.
std::wstring replaceFirstPlaceholder(const std::wstring& text, const std::wstring& placeholder,
                                     long long value);
