/*
 * Fans achievement progress out to a set of named delegates and answers queries from the one that
 * stands under the profile name. Calls that notify delegates walk a copy of the map and recheck
 * each entry just before calling it, so delegates may change the registrations from inside a call.
 * The list of known names drives onProfileLoaded, which first fills gaps in the profile and then
 * copies its values to the others. Loading or adding names informs nobody by itself; that waits
 * for the next onProfileLoaded or addDelegate.
 */
#include "services/cAchievementsSystem.h"

#include "Engine/TextUtils.h"
#include "Engine/iXML.h"
#include "services/cProfileAchieventsDelegate.h"

namespace Engine {

cAchievementsSystem::cAchievementsSystem() {
  // Must be registered before onProfileLoaded, which returns early without a profile delegate once
  // names exist.
  m_delegates[kProfileDelegateName] = new cProfileAchieventsDelegate();
  onProfileLoaded();
}

cAchievementsSystem::~cAchievementsSystem() {
  // Found by name, so a profile delegate already taken out with removeDelegate is left to its new
  // holder.
  auto it = m_delegates.find(kProfileDelegateName);
  if (it != m_delegates.end()) delete it->second;
  m_delegates.clear();
}

std::vector<std::pair<std::string, cAchievementsDelegate*>> cAchievementsSystem::snapshot() const {
  std::vector<std::pair<std::string, cAchievementsDelegate*>> out;
  for (const auto& entry : m_delegates)
    if (entry.second) out.push_back(entry);
  return out;
}

bool cAchievementsSystem::isRegistered(
    const std::pair<std::string, cAchievementsDelegate*>& entry) const {
  const auto it = m_delegates.find(entry.first);
  // The pointer is compared too: a delegate replaced under the same name during a round fails the
  // test, and its replacement is not called in that round.
  return it != m_delegates.end() && it->second == entry.second;
}

cAchievementsDelegate* cAchievementsSystem::profileDelegate() const {
  auto it = m_delegates.find(kProfileDelegateName);
  return it == m_delegates.end() ? nullptr : it->second;
}

void cAchievementsSystem::reportProgress(const std::string& name, int value) {
  for (const auto& entry : snapshot())
    if (isRegistered(entry)) entry.second->reportProgress(name, value);
}

void cAchievementsSystem::notifyDelegatesA() {
  for (const auto& entry : snapshot())
    if (isRegistered(entry)) entry.second->onNotifyA();
}

void cAchievementsSystem::notifyDelegatesB() {
  for (const auto& entry : snapshot())
    if (isRegistered(entry)) entry.second->onNotifyB();
}

void cAchievementsSystem::loadAchievementNames(iXML* node) {
  if (!node) return;
  m_names.clear();
  iXML* items = nullptr;
  if (!node->getChild("items", items) || !items) return;
  const int count = items->getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    // The first child that can't be fetched ends the read; names gathered before it are kept.
    if (!items->getChildAt(i, child, nullptr) || !child) break;
    m_names.push_back(wideToUtf8(child->getAttribute("name")));
  }
}

void cAchievementsSystem::addAchievementName(const std::string& name) { m_names.push_back(name); }

void cAchievementsSystem::onProfileLoaded() {
  // Copied because a delegate told below may call addAchievementName, which could reallocate
  // m_names and break the loop.
  const std::vector<std::string> names = m_names;
  for (const std::string& name : names) {
    // Looked up for every name: a delegate told before may have removed it.
    cAchievementsDelegate* profile = profileDelegate();
    if (!profile) return;
    if (profile->getProgress(name) == -1) profile->reportProgress(name, 0);
    // Read back after the possible report of 0, so the others receive what the profile now holds,
    // not the -1 that marks a missing entry.
    const int value = profile->getProgress(name);
    for (const auto& entry : snapshot())
      if (entry.second != profile && isRegistered(entry)) entry.second->reportProgress(name, value);
  }
}

int cAchievementsSystem::getProfileValue(const std::string& name) {
  cAchievementsDelegate* profile = profileDelegate();
  return profile ? profile->getProgress(name) : -1;
}

void cAchievementsSystem::addDelegate(const std::string& name, cAchievementsDelegate* delegate) {
  m_delegates[name] = delegate;
  // Resends each known name to the other non-profile delegates as well, so they must accept
  // repeated reports of the same value.
  onProfileLoaded();
}

cAchievementsDelegate* cAchievementsSystem::removeDelegate(const std::string& name) {
  auto it = m_delegates.find(name);
  if (it == m_delegates.end()) return nullptr;
  cAchievementsDelegate* delegate = it->second;
  m_delegates.erase(it);
  return delegate;
}

}  // namespace Engine
