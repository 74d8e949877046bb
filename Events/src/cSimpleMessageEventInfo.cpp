// Simple messages and their actions: the choice of action by action word, the
// beginner's pack text, the effective-defence text and the bonus text.
#include "Events/cSimpleMessageEventInfo.h"

#include <sstream>

#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Events/Bonus/cBonusAction.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "Events/Bonus/cEffectiveDefenseAction.h"
#include "Events/EventChange.h"
#include "Events/cActionEffectiveDefenceActionEvent.h"
#include "Events/cActionForStartBonusActionEvent.h"
#include "Events/cActionShowBegginersPackActionEvent.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/XmlDocument.h"

namespace {

// Both hooks stay null until the setters below are called, so each use tests them first.
PurchasePriceSource g_priceSource = nullptr;
BeginnersPackOpener g_packOpener = nullptr;

// The first word of an attribute (empty when missing).
std::string firstWord(Engine::iXML* node, const char* name) {
  std::string word;
  if (node) Engine::parseStringW(word, node->getAttribute(name));
  return word;
}

// Replaces the first `placeholder` of text with value; false when there is none.
bool replaceFirst(std::wstring& text, const wchar_t* placeholder, const std::wstring& value) {
  const std::size_t at = text.find(placeholder);
  if (at == std::wstring::npos) return false;
  // The 2 is the placeholder's length, so only two-character placeholders such as "%s" and "%d"
  // may be passed.
  text.replace(at, 2, value);
  return true;
}

}  // namespace

void setPurchasePriceSource(PurchasePriceSource source) { g_priceSource = source; }
void setBeginnersPackOpener(BeginnersPackOpener opener) { g_packOpener = opener; }

// The action word stays empty here until readMessageConfig finds one in the message's layout.
cSimpleMessageEventInfo::cSimpleMessageEventInfo(const std::string& uniqueName)
    : cEventInfo(kEventSimpleMessage, uniqueName) {}

cSimpleMessageEventInfo::cSimpleMessageEventInfo(Engine::iXML* node) : cEventInfo(node) {
  m_eventType = kEventSimpleMessage;
  m_action = firstWord(node, "action");
}

void cSimpleMessageEventInfo::save(Engine::cXML* node) const {
  cEventInfo::save(node);
  if (node) node->setAttribute("action", Engine::utf8StringToWide(m_action));
}

// Updates m_action although it is const, so that createAction can call it. A non-empty word in the
// layout replaces the one restored from the save; an empty one leaves the restored word in force.
Engine::iXML* cSimpleMessageEventInfo::readMessageConfig() const {
  Engine::iXML* entry = findMessageLayout(m_uniqueName);
  if (!entry) return nullptr;
  const std::string action = firstWord(entry, "action");
  if (!action.empty()) m_action = action;
  return entry;
}

Engine::iXML* cSimpleMessageEventInfo::loadMessageConfig() { return readMessageConfig(); }

cCommandHandler* cSimpleMessageEventInfo::createAction() const {
  // Called for its effect on m_action, which the next line reads; the returned entry isn't needed.
  readMessageConfig();
  // Without an action word the message's own name selects the action: a message named
  // "bonus_action" gets the bonus action even when its layout gives no word. A key that matches
  // none of the cases below gets the plain cActionForEvent.
  const std::string& key = m_action.empty() ? m_uniqueName : m_action;
  cActionForEvent* action = nullptr;
  if (key == "bonus_action")
    action = new cActionForStartBonusActionEvent();
  else if (key == "show_begginerspack")
    action = new cActionShowBegginersPackActionEvent();
  else if (key == "start_effective_defense_action")
    action = new cActionEffectiveDefenceActionEvent();
  else
    action = new cActionForEvent();
  // Ties the action to this message. Each call makes a new object, and the message keeps no
  // pointer to it.
  action->setEventId(m_id);
  return action;
}

// The timed offer's message ----------------------------------------------------------

void cActionForStartBonusActionEvent::update(float elapsed) {
  cActionForEvent::update(elapsed);
  cBonusActionManager* manager = getBonusActionManager();
  auto* offer =
      manager ? dynamic_cast<cBonusAction*>(manager->getAction(kBonusActionTimed)) : nullptr;
  auto* description = dynamic_cast<guiText*>(ownerChild("description"));
  // Runs on every update, so the text follows the offer's current state. With no manager, no timed
  // offer of the expected type or no description, the text stays as it is.
  if (offer && description) fillBonusActionText(description, offer);
}

void cActionForStartBonusActionEvent::execute(const std::string&) {
  openBank(kPage);
  reportActionTap("BonusAction");
}

// The beginner's pack message --------------------------------------------------------

void cActionShowBegginersPackActionEvent::execute(const std::string&) {
  if (g_packOpener) g_packOpener();
  // The tap is reported even when no opener is installed.
  reportActionTap("ShowBegginersPack");
}

// Fills the description's placeholders when the action gets its owner, not on each update.
void cActionShowBegginersPackActionEvent::setOwner(cConfigurableGuiUnion* owner, bool fromOwner) {
  cActionForEvent::setOwner(owner, fromOwner);
  auto* description = dynamic_cast<guiText*>(ownerChild("description"));
  if (!description) return;
  std::string key;
  std::wstring coins, stars, addCount;
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const XmlHandle pack =
      adoptXml(resources ? resources->getXML("game/beginers_pack_dialog.xml") : nullptr);
  // If the document can't be had, the key and the three values stay empty and the placeholders are
  // replaced by empty text.
  if (pack) {
    key = firstWord(pack.get(), "purchase_key");
    coins = pack->getAttribute("packcoins");
    stars = pack->getAttribute("packstars");
    addCount = pack->getAttribute("packaddcount");
  }
  // With 500 coins, 20 stars and an add count of 3, "%d / %d / %d" becomes "500 / 20 / 3". The
  // chain stops at the first "%d" it can't find, so a shorter text uses only the leading values.
  std::wstring text = description->getText();
  // Arguments are evaluated before the call, so this test keeps the price source from being asked
  // when the text shows no price.
  if (text.find(L"%s") != std::wstring::npos)
    replaceFirst(text, L"%s", g_priceSource ? g_priceSource(key) : std::wstring());
  // Each "%d" takes the next value; the values are inserted as text, never
  // read as a format.
  replaceFirst(text, L"%d", coins) && replaceFirst(text, L"%d", stars) &&
      replaceFirst(text, L"%d", addCount);
  description->setText(text);
}

// The effective-defence message ------------------------------------------------------

void cActionEffectiveDefenceActionEvent::setOwner(cConfigurableGuiUnion* owner, bool fromOwner) {
  cActionForEvent::setOwner(owner, fromOwner);
  auto* description = dynamic_cast<guiText*>(ownerChild("description"));
  if (!description) return;
  std::wstring text = description->getText();
  // A text without the placeholder needs no multiplier, so the bonus manager isn't asked.
  if (text.find(L"%d") == std::wstring::npos) return;
  cBonusActionManager* manager = getBonusActionManager();
  auto* offer =
      manager
          ? dynamic_cast<cEffectiveDefenseAction*>(manager->getAction(kBonusActionEffectiveDefence))
          : nullptr;
  // Leaves the text untouched, so a later setOwner can still find the "%d" and fill it.
  if (!offer) return;
  // For a floating value the stream writes 2.0 as "2" and 1.5 as "1.5", where std::to_wstring
  // would add digits up to six decimals.
  std::wostringstream multiplier;
  multiplier << offer->getMoneyMultiplier();
  replaceFirst(text, L"%d", multiplier.str());
  description->setText(text);
}
