/*
 * Stores achievement progress as unsigned profile values. The cProfile accessors are static and
 * take no instance, so both methods first check that a profile object exists.
 */
#include "services/cProfileAchieventsDelegate.h"

#include "Engine/cProfile.h"

namespace Engine {

void cProfileAchieventsDelegate::reportProgress(const std::string& name, int value) {
  if (!getProfileInstance()) return;
  cProfile::setValue<unsigned>(name, static_cast<unsigned>(value));
}

int cProfileAchieventsDelegate::getProgress(const std::string& name) {
  if (!getProfileInstance() || !cProfile::hasValue<unsigned>(name)) return -1;
  return static_cast<int>(cProfile::getValue<unsigned>(name));
}

}  // namespace Engine
