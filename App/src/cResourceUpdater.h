// cResourceUpdater: reloads every resource the resource manager holds, one
// per frame, behind the loading progress bar, after the graphics device lost
// its objects. The resource manager hands its reload-all to the application,
// which makes an updater (a newer request replaces the running one, which
// starts again at 0) and, while one exists, updates and draws nothing else.
// The application deletes the updater in the frame its update answers true.
//
// The bar is borrowed from the application; without one (a request before
// the first frame) the updater reloads just the same and draws nothing.
#pragma once

#include <set>
#include <string>

class iLoadingProgress;

class cResourceUpdater {
 public:
  // Shows the bar (its own pictures reloaded first) at 0 and takes the names
  // of every resource registered now.
  cResourceUpdater();
  cResourceUpdater(const cResourceUpdater&) = delete;
  cResourceUpdater& operator=(const cResourceUpdater&) = delete;
  // The bar stays marked shown: the next loader decides what it shows.
  virtual ~cResourceUpdater();

  // Reloads the next name (smallest first) when it is still registered;
  // true once no name is left.
  virtual bool update();
  virtual void draw();

  unsigned getTotal() const { return m_total; }
  const std::set<std::string>& getPending() const { return m_pending; }

 private:
  iLoadingProgress* m_progressBar = nullptr;
  unsigned m_total = 0;
  std::set<std::string> m_pending;
};
