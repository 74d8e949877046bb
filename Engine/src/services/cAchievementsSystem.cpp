#include "services/cAchievementsSystem.h"

#include "Engine/TextUtils.h"
#include "Engine/iXML.h"
#include "services/cProfileAchieventsDelegate.h"

namespace Engine {

cAchievementsSystem::cAchievementsSystem() {
  m_delegates[kProfileDelegateName] = new cProfileAchieventsDelegate();
  onProfileLoaded();
}

cAchievementsSystem::~cAchievementsSystem() {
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

cAchievementsDelegate* cAchievementsSystem::profileDelegate() const {
  auto it = m_delegates.find(kProfileDelegateName);
  return it == m_delegates.end() ? nullptr : it->second;
}

void cAchievementsSystem::reportProgress(const std::string& name, int value) {
  for (const auto& [key, delegate] : snapshot()) delegate->reportProgress(name, value);
}

void cAchievementsSystem::notifyDelegatesA() {
  for (const auto& [key, delegate] : snapshot()) delegate->onNotifyA();
}

void cAchievementsSystem::notifyDelegatesB() {
  for (const auto& [key, delegate] : snapshot()) delegate->onNotifyB();
}

void cAchievementsSystem::loadAchievementNames(iXML* node) {
  if (!node) return;
  m_names.clear();
  iXML* items = nullptr;
  if (!node->getChild("items", items) || !items) return;
  const int count = items->getChildCount();
  for (int i = 0; i < count; ++i) {
    iXML* child = nullptr;
    if (!items->getChildAt(i, child, nullptr) || !child) break;
    m_names.push_back(wideToUtf8(child->getAttribute("name")));
  }
}

void cAchievementsSystem::addAchievementName(const std::string& name) { m_names.push_back(name); }

void cAchievementsSystem::onProfileLoaded() {
  cAchievementsDelegate* profile = profileDelegate();
  if (!profile) return;
  const std::vector<std::string> names = m_names;
  for (const std::string& name : names) {
    if (profile->getProgress(name) == -1) profile->reportProgress(name, 0);
    const int value = profile->getProgress(name);
    for (const auto& [key, delegate] : snapshot())
      if (delegate != profile) delegate->reportProgress(name, value);
  }
}

int cAchievementsSystem::getProfileValue(const std::string& name) {
  cAchievementsDelegate* profile = profileDelegate();
  return profile ? profile->getProgress(name) : -1;
}

void cAchievementsSystem::addDelegate(const std::string& name, cAchievementsDelegate* delegate) {
  m_delegates[name] = delegate;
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
