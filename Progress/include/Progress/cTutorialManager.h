// cTutorialManager: the registry of the game's thirteen tutorial lessons
// (types 0..12). It decides which lessons may start, creates a lesson's step
// when the code that owns its subject asks (startTutorial), runs and draws
// the running steps every frame, and keeps per profile which lessons were
// seen ("tutorial_already_shown") and which may start ("tutorial_available").
//
// Masks: one bit per type (1 << type). Shown: seen by this profile. Active:
// started since the last clear (after loadTutorialState also every shown
// type); a running step always has its active bit, so one step per type
// runs at a time. Available: allowed to start, 0x09EF by default.
//
// Steps of the battle's lessons (types 0, 1, 2, 3, 6, 7 and 11) live with the
// battle; their makers are registered with setTutorialStepMaker (the
// application does it at start-up). The others are bare cTutorial message
// steps. Steps may call back into the manager from their update, drawing or
// destructor (a deleted display tower reports onTowerRemoved): every walk
// over the steps survives that, and a step leaves the list before it is
// deleted.
//
// The game state owns the one manager (getTutorialManager); the application
// calls update and notifyAll once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Progress/cTutorial.h"

// Makes the step of a battle lesson over the tutorial document.
using TutorialStepMaker = std::function<cTutorial*(Engine::iXML* document)>;
// Registers (or with an empty maker removes) the maker of a type; without
// one, startTutorial of that type makes nothing.
void setTutorialStepMaker(int type, TutorialStepMaker maker);
void clearTutorialStepMakers();

class cTutorialManager {
 public:
  static constexpr int kTypeCount = 13;
  // Every type but 4, 9, 10 and 12.
  static constexpr std::uint32_t kDefaultAvailable = 0x09EF;
  static constexpr const char* kDocumentName = "help/tutorial.xml";

  // Lesson types by what they teach.
  enum Type : int {
    kTowerDeployment = 0,
    kAntitank = 1,
    kUnpause = 2,
    kTowersManagement = 3,
    kHeroSlots = 4,
    kShopTowers = 5,
    kTowerUpgrade = 6,
    kTowerRepair = 7,
    kPacks = 8,
    kSupplies = 9,
    kBank = 10,
    kSpeedUp = 11,
    kCollection = 12,
  };

  cTutorialManager();
  cTutorialManager(const cTutorialManager&) = delete;
  cTutorialManager& operator=(const cTutorialManager&) = delete;
  virtual ~cTutorialManager();

  // The new step, owned by the manager, or null: the type is not available,
  // already shown or active, has no step (or no registered maker), or is the
  // deployment lesson past the first mission (then it only counts as shown).
  cTutorial* startTutorial(int type);
  // The first running step of the type, or null.
  cTutorial* findTutorial(int type) const;
  // Clears the type's active bit and deletes its first running step.
  void removeTutorial(int type);
  // Deletes every step; no type stays active. Seen and available stay.
  void clear();

  // Runs every step once; a finished step is marked shown and deleted.
  void update(float dt);
  // The steps' drawing pass; a new screen size keeps them (they follow it).
  void notifyAll();

  void markTutorialShown(int type);
  bool isTutorialShown(int type) const;
  bool isTutorialActive(int type) const;
  bool isTutorialAvailable(int type) const;
  void setTutorialAvailable(int type, bool available);
  void setAvailableMask(std::uint32_t mask) { m_available = mask; }
  void resetAvailableTutorials() { m_available = kDefaultAvailable; }
  std::uint32_t getShownMask() const { return m_shown; }
  std::uint32_t getActiveMask() const { return m_active; }
  std::uint32_t getAvailableMask() const { return m_available; }

  // A tower is being destroyed: steps pointing at it let it go.
  void onTowerRemoved(const cTowerBase* tower);

  // Clears the steps and reads the masks from the game state's values
  // (available 0 or absent: the default); every shown type is active.
  void loadTutorialState();
  // Writes the shown and available masks to the game state's values.
  void saveTutorialState() const;

  std::size_t getStepCount() const { return m_steps.size(); }
  Engine::iXML* getDocument() const;

 private:
  cTutorial* createStep(int type);
  void addTutorial(cTutorial* step);
  // Takes the step out of the list and deletes it, or keeps it until the
  // walk under way has ended.
  void dispose(cTutorial* step);
  bool isListed(const cTutorial* step) const;
  void endWalk();

  Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> m_document;
  std::uint32_t m_shown = 0;
  std::uint32_t m_active = 0;
  std::uint32_t m_available = kDefaultAvailable;
  std::vector<cTutorial*> m_steps;
  // Steps taken out of the list during a walk, deleted when it ends.
  std::vector<cTutorial*> m_retired;
  int m_walking = 0;
  bool m_draining = false;
};
