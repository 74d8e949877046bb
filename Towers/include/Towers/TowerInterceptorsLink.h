// TowerInterceptorsLink: what the towers need of the player's interceptors.
// A control tower owns interceptor fighters through the interceptors
// manager; the tower and the towers manager reach them only through these
// hooks, naming a tower by its target id (iTarget::getTargetId). The
// interceptors side fills the hooks when its manager exists; an empty hook
// means "no interceptors": nothing is created, counted, moved or saved.
#pragma once

#include <functional>
#include <vector>

class cSaveReader;
class iTarget;
namespace Engine {
class iFile;
}

struct TowerInterceptorsLink {
  // Save records a control tower may carry; more means the save is damaged.
  static constexpr int kMaxSavedInterceptors = 64;

  // Whether an interceptors manager exists (control tower guns hand it aircraft).
  std::function<bool()> available;
  // Interceptors the manager holds for the tower.
  std::function<int(int towerId)> countInterceptors;
  // One more interceptor for the tower; `flag` is the manager's (false for
  // the first of a top-up, true for the others).
  std::function<void(int towerId, bool flag)> createInterceptor;
  // A tower replaced by its upgrade hands its interceptors on.
  std::function<void(int fromTowerId, int toTowerId)> moveInterceptors;
  // The tower is sold or removed: its interceptors go at once.
  std::function<void(int towerId)> removeInterceptors;
  // The tower was destroyed: its interceptors fall.
  std::function<void(int towerId)> detachInterceptors;
  // Writes the records of the tower's interceptors (the count is written by
  // the tower before them, from countInterceptors).
  std::function<void(int towerId, Engine::iFile* file)> saveInterceptors;
  // Reads exactly one record and makes an interceptor of it for the tower.
  // The record is always consumed, also when no interceptor can be made.
  std::function<void(int towerId, Engine::iFile* file)> restoreInterceptor;
  // Checks one record without applying it.
  std::function<bool(cSaveReader& reader)> checkInterceptor;
  // The tower's interceptor that attacks the aircraft; null when none.
  std::function<iTarget*(int towerId, iTarget* aircraft)> findInterceptorOnTarget;
  std::function<bool(int towerId)> hasIdleInterceptor;
  // Sends the tower's idle interceptors after the aircraft (or lets go of it).
  std::function<void(int towerId, iTarget* aircraft, bool release)> setTarget;
  // The tower's interceptors let go of the aircraft.
  std::function<void(int towerId, iTarget* aircraft)> releaseInterceptors;
  // Every live interceptor (enemy bullets aimed at interceptors hurt them).
  std::function<void(std::vector<iTarget*>& out)> collectInterceptors;
};

TowerInterceptorsLink& towerInterceptorsLink();
