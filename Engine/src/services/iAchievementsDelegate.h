// Engine::cAchievementsDelegate: a back end of the achievements system. It is
// told every progress report and may be asked for the progress it keeps
// (-1 means it keeps none for that name). Achievements are known by name;
// progress is by convention a percentage, 100 meaning unlocked.
#pragma once

#include <map>
#include <string>

namespace Engine {

class cAchievementsDelegate {
 public:
  virtual ~cAchievementsDelegate() = default;
  virtual void reportProgress(const std::string& name, int value) = 0;
  virtual void reservedA(const std::string& name) {}
  virtual void reservedB(const std::string& name) {}
  virtual int getProgress(const std::string& name) = 0;
  virtual void onNotifyA() {}
  virtual void onNotifyB() {}

 protected:
  // Kept for delegates that cache progress; the system never touches it.
  std::map<std::string, int> m_values;
};

}  // namespace Engine
