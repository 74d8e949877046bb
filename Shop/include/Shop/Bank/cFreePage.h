// cFreePage: the bank page of free rewards (element type "free_page"): one
// item per free-money offer and per achievement reward the event registry
// holds. It listens to the registry: items appear when events are added,
// refresh when they change and leave when they are done or removed; "no_free"
// shows while there is none. Every item is named by its event's id. While
// the page is visible, the offers it shows count as seen (saved with the
// events). Items are laid out on the next update after a change.
//
// Registered with the registry from construction (when its "supply_slider"
// element exists) to destruction; the registry must outlive the page or the
// page must go first.
#pragma once

#include <cstdint>

#include "Events/iEventHandler.h"
#include "Shop/Bank/cBankSliderPage.h"

class cEventInfo;

class cFreePage : public cBankSliderPage, public iEventHandler {
 public:
  // The bank tutorial's type, made available by the first free-money item.
  static constexpr int kBankTutorial = 10;

  cFreePage(std::int32_t id, Engine::iXML* node);
  ~cFreePage() override;

  void handleEvent(cEventInfo* event, int change) override;
  std::int32_t update(float elapsed) override;
  // Items whose event is not yet seen.
  int countNewOffers() const;
  // The event an item of this page shows, or null.
  cEventInfo* findItemEvent(guiObject* item) const;
  bool needsLayout() const { return m_needsLayout; }

 private:
  void addItem(guiObject* item, cEventInfo* event);
  void removeItem(cEventInfo* event);
  void addFreeMoneyItem(cEventInfo* event);
  void addAchievementItem(cEventInfo* event);
  void refreshItem(cEventInfo* event);
  void markOffersSeen();

  bool m_needsLayout = false;
  bool m_registered = false;
};
