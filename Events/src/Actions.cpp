// The actions that bind an item of a screen to its event, and the choice of
// action for a free-money offer.
#include "Engine/PlatformHelpers.h"
#include "Engine/iReportSystem.h"
#include "Events/CommandNames.h"
#include "Events/cEventInfo.h"
#include "Events/cEventManager.h"
#include "Events/cFreeMoneyEventInfo.h"
#include "Events/cGetFreeMoneyAction.h"
#include "Events/cMoreOurGamesAction.h"
#include "Events/cOpenBankMessageAction.h"
#include "Events/cRateMeAction.h"
#include "Events/cSubscribeAction.h"
#include "Events/cTapjoyAction.h"
#include "Events/cTellAFriendAction.h"
#include "Events/cWatchPromoAction.h"
#include "Events/cWatchSomethingInInternetAction.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiText.h"

namespace {

// Currency marks of the amount text.
constexpr wchar_t kCoinsMark = L'\u00AE';
constexpr wchar_t kStarsMark = L'\u00A9';

bool isGet(const std::string& command) { return command == commands::kGet; }

void trace(const char* line) { Engine::debugPrint("(II) %s", line); }

// Offers with an action of their own.
struct OfferAction {
  const char* name;
  // Makes a new action at each call; the lambdas below capture nothing, so they convert to this
  // plain function pointer.
  cFreeMoneyAction* (*make)();
};
constexpr OfferAction kOfferActions[] = {
    {commands::kWatchPromo, []() -> cFreeMoneyAction* { return new cWatchPromoAction(); }},
    {commands::kMoreOurGames, []() -> cFreeMoneyAction* { return new cMoreOurGamesAction(); }},
};

}  // namespace

// The null pointer ends the list of name and value pairs. Without a report system the tap goes
// unreported.
void reportActionTap(const char* action) {
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportEvent("tap_action_in_message_center", "action", action, nullptr);
}

// cActionForEvent ---------------------------------------------------------------

cEventInfo* cActionForEvent::findEvent() const {
  // The event is looked up by id at every use instead of being held by pointer, because the
  // registry deletes removed events while an action may still be on screen.
  cEventManager* events = getEventManager();
  return events ? events->getEvent(m_eventId) : nullptr;
}

void cActionForEvent::completeEvent() {
  if (cEventInfo* event = findEvent()) event->complete();
}

guiObject* cActionForEvent::ownerChild(const char* name) const {
  return m_owner ? m_owner->getChild(name) : nullptr;
}

// Refreshes m_done once per update; the subclasses' visibility and cTellAFriendAction's guard read
// that stored result. An event that no longer exists counts as done, so its item shows the check
// box.
void cActionForEvent::update(float) {
  const cEventInfo* event = findEvent();
  m_done = !event || event->isDone();
  if (guiObject* check = ownerChild("check_box")) check->m_visible = m_done;
}

// The command is ignored here: whatever the item sends completes the event. Subclasses narrow this
// to their own command.
void cActionForEvent::execute(const std::string&) { completeEvent(); }

// Free-money actions ------------------------------------------------------------------

void advanceBankTutorial() {
  // The bank tutorial's steps (type 10) come with the battle's tutorial;
  // until a step of that type can run there is nothing to move on.
}

void cFreeMoneyAction::update(float elapsed) {
  // Must run first, since it sets the m_done used below. The button and the amount are then shown
  // exactly when the check box is hidden.
  cActionForEvent::update(elapsed);
  for (const char* name : {"get", "amount"})
    if (guiObject* child = ownerChild(name)) child->m_visible = !m_done;
}

// Moves only the tutorial on and leaves the event open; taking the offer is up to the subclasses.
void cFreeMoneyAction::execute(const std::string& command) {
  if (isGet(command)) advanceBankTutorial();
}

void cFreeMoneyAction::setOwner(cConfigurableGuiUnion* owner, bool fromOwner) {
  cActionForEvent::setOwner(owner, fromOwner);
  // Comes after the base call because the amount widget is looked up through the owner. The event
  // id must be set by then too, or no offer is found and the text stays as it was.
  refreshAmount();
}

void cFreeMoneyAction::refreshAmount() {
  auto* amount = dynamic_cast<guiText*>(ownerChild("amount"));
  auto* offer = dynamic_cast<cFreeMoneyEventInfo*>(findEvent());
  if (!amount || !offer) return;
  const int type = offer->getRewardType();
  const int value = offer->getAmount();
  // An offer without a reward keeps the text its layout gave the widget.
  if (type == cFreeMoneyEventInfo::kRewardNone || value == 0) return;
  // Coins get their own mark and any other remaining type gets the stars mark: 5 stars read as
  // U+00A9, a space and "5".
  std::wstring text(1, type == cFreeMoneyEventInfo::kRewardCoins ? kCoinsMark : kStarsMark);
  text += L' ';
  text += std::to_wstring(value);
  amount->setText(text);
}

void cGetFreeMoneyAction::execute(const std::string& command) {
  if (!isGet(command)) return;
  advanceBankTutorial();
  completeEvent();
}

void cRateMeAction::execute(const std::string& command) {
  if (!isGet(command)) return;
  advanceBankTutorial();
  completeEvent();
  trace("--- RateMe ---");
  reportActionTap("RateMe");
}

void cSubscribeAction::execute(const std::string& command) {
  if (!isGet(command)) return;
  advanceBankTutorial();
  trace("--- Subscribe ---");
  reportActionTap("Subscribe");
  completeEvent();
}

void cTellAFriendAction::execute(const std::string& command) {
  // m_done dates from the last update, so the guard sees a completion only after the next one.
  if (!isGet(command) || m_done) return;
  advanceBankTutorial();
  trace("--- TellAFriend ---");
  reportActionTap("TellAFriend");
  completeEvent();
}

void cWatchPromoAction::execute(const std::string& command) {
  if (!isGet(command)) return;
  advanceBankTutorial();
  trace("--- WatchPromo ---");
  completeEvent();
  reportActionTap("WatchPromo");
}

void cMoreOurGamesAction::execute(const std::string& command) {
  if (!isGet(command)) return;
  advanceBankTutorial();
  trace("--- More our games ---");
  reportActionTap("MoreOurGames");
  Engine::openUrl(kGamesPage);
  completeEvent();
}

void cWatchSomethingInInternetAction::execute(const std::string& command) {
  // Answers "watch" rather than "get", and leaves the bank tutorial alone.
  if (command != commands::kWatch) return;
  Engine::openUrl(m_address.c_str());
  completeEvent();
  reportActionTap(m_address.c_str());
}

// The bank's message ------------------------------------------------------------------

namespace {

// One opener shared by all these actions. While it is empty, openBank does nothing.
cOpenBankMessageAction::BankOpener g_bankOpener;

}  // namespace

void cOpenBankMessageAction::setBankOpener(BankOpener opener) { g_bankOpener = std::move(opener); }

void cOpenBankMessageAction::openBank(const std::string& page) {
  if (g_bankOpener) g_bankOpener(page);
}

// Any command opens the page. The event is not completed, so the message can be tapped again.
void cOpenBankMessageAction::execute(const std::string&) {
  openBank(m_pageName);
  reportActionTap(m_pageName.c_str());
}

// The action of a free-money offer ---------------------------------------------------

cCommandHandler* cEventInfo::createAction() const {
  cFreeMoneyAction* action = nullptr;
  // Scans from the last row and stops at the first match, so a later row would win over an earlier
  // one of the same name.
  for (auto it = std::rbegin(kOfferActions); it != std::rend(kOfferActions) && !action; ++it)
    if (m_uniqueName == it->name) action = it->make();
  // Every other offer is taken by its get button; without this no offer of
  // the free page could be taken, since the two named ones are refused.
  if (!action) action = new cGetFreeMoneyAction();
  // Binds the action to the event by id, which findEvent depends on; this has to happen before the
  // action gets its owner.
  action->setEventId(m_id);
  return action;
}
