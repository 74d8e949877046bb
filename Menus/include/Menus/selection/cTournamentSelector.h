// cTournamentSelector: the tournament page of the mission-selection screen.
// The screen makes one from its layout and unloads it with itself; no page
// of this game shows it, so it builds no widgets of its own.
#pragma once

class guiManager;

namespace Engine {
class iXML;
}

class cTournamentSelector {
 public:
  explicit cTournamentSelector(Engine::iXML* layoutRoot);
  cTournamentSelector(const cTournamentSelector&) = delete;
  cTournamentSelector& operator=(const cTournamentSelector&) = delete;
  virtual ~cTournamentSelector();

  // Deletes the widgets when any were built and forgets the current selector.
  void unload();
  // The tournament manager's state changed (a refresh ended, a gift went
  // out): the page shows it again. Nothing to show while it builds no widgets.
  virtual void refreshState() {}

  static cTournamentSelector* getCurrent() { return s_current; }
  Engine::iXML* getLayout() const { return m_layout; }

 private:
  Engine::iXML* m_layout = nullptr;
  guiManager* m_widgets = nullptr;
  static inline cTournamentSelector* s_current = nullptr;
};
