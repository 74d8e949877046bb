/*
 * Reads purchasable packs and groups of key translations from an XML resource at construction,
 * then answers lookups from two maps. The bonus amount and display price are worked out on a copy
 * at each lookup, so they follow the bonus action running at that moment. A free function
 * registered as the price source lets other code ask for a pack's price for as long as the
 * catalogue lives.
 */
#include "Shop/cPurchaseCatalog.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Events/Bonus/cBonusAction.h"
#include "Events/Bonus/cBonusActionManager.h"
#include "Events/cActionShowBegginersPackActionEvent.h"
#include "Widgets/XmlDocument.h"

namespace {

constexpr const char* kCatalogFile = "common/purchases.xml";
// The bonus-action manager's kind of the "bonusaction" offer.
constexpr int kBonusOfferKind = 1;

// Falls back to 0 percent at each gap: no manager, no action of this kind, an inactive one, or one
// that is not a cBonusAction.
float runningBonusPercent() {
  cBonusActionManager* manager = cBonusActionManager::getInstance();
  if (!manager) return 0.0f;
  cBonusActionBase* action = manager->getAction(kBonusOfferKind);
  if (!action || !action->isActive()) return 0.0f;
  auto* offer = dynamic_cast<cBonusAction*>(action);
  return offer ? offer->getPercent() : 0.0f;
}

// Only the exact word "stars" gives 1; any other word gives 2, so a misspelt currency is not
// reported.
int currencyCode(const std::wstring& text) {
  std::string word;
  Engine::parseStringW(word, text);
  return word == "stars" ? 1 : 2;
}

// The beginner's pack message shows its price through the catalogue.
std::wstring displayPriceOf(const std::string& key) {
  cPurchaseCatalog* catalog = cPurchaseCatalog::getInstance();
  return catalog ? catalog->getPurchase(key).m_displayPrice : std::wstring();
}

}  // namespace

cPurchaseCatalog::cPurchaseCatalog() {
  load();
  setPurchasePriceSource(&displayPriceOf);
}

cPurchaseCatalog::~cPurchaseCatalog() { setPurchasePriceSource(nullptr); }

void cPurchaseCatalog::load() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const XmlHandle document = adoptXml(resources ? resources->getXML(kCatalogFile) : nullptr);
  if (!document) {
    // Both maps stay empty after this return: lookups then give default items, and keys translate
    // to themselves.
    Engine::debugPrint("(EE) Not found purchases.xml");
    return;
  }
  Engine::iXML* payments = nullptr;
  if (document->getChild("payments", payments)) {
    for (int i = 0; i < payments->getChildCount(); ++i) {
      Engine::iXML* node = nullptr;
      if (!payments->getChildAt(i, node, nullptr) || !node) continue;
      cPurchaseItem item;
      item.m_priceText = node->getAttribute("default_price");
      Engine::parseIntW(item.m_amount, node->getAttribute("amount"));
      item.m_currency = currencyCode(node->getAttribute("currency"));
      std::string key;
      Engine::parseStringW(key, node->getAttribute("purchase_key"));
      m_purchases.emplace(key, item);  // the first item of a key wins
    }
  }
  Engine::iXML* groups = nullptr;
  if (document->getChild("groups", groups)) {
    for (int i = 0; i < groups->getChildCount(); ++i) {
      Engine::iXML* group = nullptr;
      if (!groups->getChildAt(i, group, nullptr) || !group) continue;
      std::string name;
      Engine::parseStringW(name, group->getAttribute("group"));
      std::map<std::string, std::string> translations;
      for (int j = 0; j < group->getChildCount(); ++j) {
        Engine::iXML* entry = nullptr;
        if (!group->getChildAt(j, entry, nullptr) || !entry) continue;
        std::string source, target;
        Engine::parseStringW(source, entry->getAttribute("src"));
        Engine::parseStringW(target, entry->getAttribute("dst"));
        // A repeated src within a group takes the last dst, unlike the payments above, where
        // emplace keeps the first item.
        translations[source] = target;
      }
      m_keyGroups[name] = std::move(translations);  // the last group of a name wins
    }
  }
}

cPurchaseItem cPurchaseCatalog::getPurchase(const std::string& key) {
  // An unknown key is stored with a default item, so asking for it also makes it appear in
  // getPurchaseKeys. The result is a copy, and the changes below do not reach the map.
  cPurchaseItem item = m_purchases.emplace(key, cPurchaseItem()).first->second;
  const float percent = runningBonusPercent();
  // The cast drops the fraction: an amount of 99 at 30 percent is 29.7 and gives a bonus of 29.
  item.m_bonusAmount = int(float(item.m_amount) * percent * 0.01f);
  item.m_displayPrice = item.m_priceText;
  return item;
}

// Returns a reference to either the caller's own key or a map entry, so the key passed in must
// outlive the use of the result. An unknown group or an untranslated key gives the key back.
const std::string& cPurchaseCatalog::resolvePurchaseKey(const std::string& key,
                                                        const std::string& group) const {
  const auto found = m_keyGroups.find(group);
  if (found == m_keyGroups.end()) return key;
  const auto target = found->second.find(key);
  return target == found->second.end() ? key : target->second;
}

int cPurchaseCatalog::getPurchaseKeys(std::vector<std::string>& keys) const {
  keys.clear();
  for (const auto& entry : m_purchases) keys.push_back(entry.first);
  return int(keys.size());
}

// Does not overwrite: for a key already present the bool is false and the iterator points at the
// stored item.
std::pair<cPurchaseCatalog::Purchases::iterator, bool> cPurchaseCatalog::addPurchase(
    const std::string& key, const cPurchaseItem& item) {
  return m_purchases.emplace(key, item);
}
