// cTutorialManager: which tutorials the player has already seen and which
// are available, one bit per tutorial type, kept with the profile under
// "tutorial_already_shown" and "tutorial_available". The game state owns the
// one instance. It starts steps by type (cTutorial) and keeps the active
// ones; the battle's own steps build on it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Progress/cTutorial.h"

class cTutorialManager {
 public:
  // Tutorial types are bit numbers of the masks.
  static constexpr int kTypeCount = 32;

  cTutorialManager();
  virtual ~cTutorialManager() = default;

  // Reloads both masks from the game state's named values (0 when absent).
  void loadTutorialState();
  // Writes both masks back to the named values (memory only; the game
  // state's save writes the files).
  void saveTutorialState() const;
  // Types outside 0..31 are ignored (and read as false).
  void setTutorialAvailable(int type, bool available);
  void markTutorialShown(int type);
  bool isTutorialAvailable(int type) const;
  bool isTutorialShown(int type) const;

  // Starts the step of that type: null when the type is not available,
  // already shown or already active. The manager owns the step.
  cTutorial* startTutorial(int type);
  // The active step of that type, or null.
  cTutorial* findTutorial(int type) const;
  void update(float dt);

 private:
  std::uint32_t m_shown = 0;
  std::uint32_t m_available = 0;
  std::vector<std::unique_ptr<cTutorial>> m_active;
};
