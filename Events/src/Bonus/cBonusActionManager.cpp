/*
 * Builds the timed offers described by an XML file, holds one per kind and passes updates, saves
 * and restores on to them. A child's tag selects a row of the kind table, whose creator makes the
 * offer that then loads itself from the child. The manager owns the offers. Removals are queued
 * and carried out at the start of the next update or at destruction, so the map does not change
 * while offers are being ticked.
 */
#include "Events/Bonus/cBonusActionManager.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Events/Bonus/cBonusAction.h"
#include "Events/Bonus/cEffectiveDefenseAction.h"
#include "Widgets/XmlDocument.h"

namespace {

constexpr const char* kActionsFile = "actions/actions.xml";

struct KindEntry {
  const char* tag;
  // Null for a kind that is recognised but not built; the constructor skips its elements.
  cBonusActionBase* (*create)();
};
// Indexed by kind.
const KindEntry kKinds[] = {
    {"effective_defence", &cBonusActionManager::createEffectiveDefenseAction},
    {"bonusaction", &cBonusActionManager::createBonusAction},
    {"happy_hours", nullptr},
};

}  // namespace

cBonusActionManager::cBonusActionManager() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const XmlHandle document = adoptXml(resources ? resources->getXML(kActionsFile) : nullptr);
  if (!document) return;
  // Last to first, so that of several children with one tag the first in the
  // reader's order stays.
  for (int i = int(document->getChildCount()) - 1; i >= 0; --i) {
    Engine::iXML* element = nullptr;
    if (!document->getChildAt(i, element, nullptr) || !element) continue;
    const int kind = getBonusActionKind(std::string(element->getAttributeUtf8("tag")));
    // The range test must come first, as kBonusActionNone is no valid index into the table.
    if (kind >= kBonusActionNone || !kKinds[kind].create) continue;
    cBonusActionBase* offer = kKinds[kind].create();
    offer->load(element);
    auto [it, added] = m_actions.emplace(kind, offer);
    // With "bonusaction" at children 1 and 3, child 3 is stored first and child 1 then replaces
    // it.
    if (!added) {
      delete it->second;
      it->second = offer;
    }
  }
}

cBonusActionManager::~cBonusActionManager() {
  processRemovals();
  for (auto& [kind, offer] : m_actions) delete offer;
  m_actions.clear();
}

void cBonusActionManager::update(const float& elapsedSeconds) {
  processRemovals();
  for (auto& [kind, offer] : m_actions) offer->tick(elapsedSeconds);
}

void cBonusActionManager::save() {
  for (auto& [kind, offer] : m_actions) offer->save();
}

void cBonusActionManager::restore() {
  for (auto& [kind, offer] : m_actions) offer->restore();
}

// The offer stays in the map, and getAction still finds it, until the queue is processed.
void cBonusActionManager::removeAction(const int& kind) { m_removals.push_back(kind); }

cBonusActionBase* cBonusActionManager::getAction(const int& kind) const {
  auto it = m_actions.find(kind);
  return it != m_actions.end() ? it->second : nullptr;
}

void cBonusActionManager::onMissionOver(const int& kind) {
  // This is the offer's own update, its step between running and pausing, not the tick given every
  // frame.
  if (cBonusActionBase* offer = getAction(kind)) offer->update();
}

void cBonusActionManager::processRemovals() {
  std::vector<int> removals;
  // Swapping first keeps the loop valid if deleting an offer queues another removal; that one
  // waits for the next pass. A kind queued twice is simply not found the second time.
  removals.swap(m_removals);
  for (int kind : removals) {
    auto it = m_actions.find(kind);
    if (it == m_actions.end()) continue;
    delete it->second;
    m_actions.erase(it);
  }
}

int cBonusActionManager::getBonusActionKind(const std::string& tag) {
  // Relies on the table having a row for each kind below kBonusActionNone.
  for (int kind = 0; kind < kBonusActionNone; ++kind)
    if (tag == kKinds[kind].tag) return kind;
  return kBonusActionNone;
}

cBonusActionBase* cBonusActionManager::createEffectiveDefenseAction() {
  return new cEffectiveDefenseAction();
}

cBonusActionBase* cBonusActionManager::createBonusAction() { return new cBonusAction(); }
