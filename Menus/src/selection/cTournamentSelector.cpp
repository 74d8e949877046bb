#include "Menus/selection/cTournamentSelector.h"

#include "Gui/widgets/guiManager.h"

cTournamentSelector::cTournamentSelector(Engine::iXML* layoutRoot) : m_layout(layoutRoot) {}

cTournamentSelector::~cTournamentSelector() { unload(); }

void cTournamentSelector::unload() {
  delete m_widgets;
  m_widgets = nullptr;
  if (s_current == this) s_current = nullptr;
}
