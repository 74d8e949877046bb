#pragma once

#include "services/iAchievementsDelegate.h"

namespace Engine {

// Keeps achievement progress in the profile's "UInt" values named after the
// achievements, so it is saved with the profile. Reads and writes only while a
// profile object exists; otherwise reports are dropped and queries answer -1.
class cProfileAchieventsDelegate : public cAchievementsDelegate {
 public:
  void reportProgress(const std::string& name, int value) override;
  int getProgress(const std::string& name) override;
  virtual int reservedQuery() { return 0; }
};

}  // namespace Engine
