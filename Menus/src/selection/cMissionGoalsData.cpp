#include "Menus/selection/cMissionGoalsData.h"

#include <cstdio>

#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Progress/MissionAwards.h"
#include "Progress/Supplies.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"

namespace {

// Unsigned values, each followed by one separator of any kind; a value that
// cannot be read stays 0 and so does everything after it.
template <unsigned N>
void readList(cArray<unsigned, N>& into, Engine::iXML* node, const char* name) {
  into.fill(0);
  into.parse(node->getAttribute(name));
}

}  // namespace

cMissionGoalsData::cMissionGoalsData(int worldIndex, int missionIndex) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  const XmlHandle catalogue = adoptXml(resources->getXML("game/worlds.xml"));
  Engine::iXML* world = findWorldNode(catalogue.get(), worldIndex);
  cGameState* state = cGameState::getInstance();
  if (world && state) {
    m_missionFile.adopt(resources->getXML(getWorldPath(world)));
    m_worldNumber = getWorldNumber(worldIndex);
    m_missionIndex = missionIndex;
    Engine::iXML* mission = nullptr;
    if (m_missionFile && missionIndex >= 0 &&
        m_missionFile->getChildAt(missionIndex, mission, nullptr)) {
      const auto awards = readMissionAwards(mission->getAttributeUtf8("money_finish"), false);
      for (unsigned i = 0; i < m_moneyFinish.size(); ++i) m_moneyFinish[i] = unsigned(awards[i]);
      m_suppliesStart.fill(0);
      state->setIntValue("new_packs_already_shown", 1);
      char key[64];
      std::snprintf(key, sizeof key, "world_%d_mission_%d_replay", m_worldNumber, m_missionIndex);
      // The start supplies come once per mission and profile, and are kept
      // at once so that a crash or a restart cannot grant them again.
      if (state->getIntValue(key, 0) == 0) {
        readList(m_suppliesStart, mission, "supplies_start");
        for (unsigned type = 0; type < m_suppliesStart.size(); ++type)
          addSupplyCount(int(type), int(m_suppliesStart[type]));
        state->setIntValue(key, 1);
        state->saveGame();
      }
      readList(m_enemiesCountByType, mission, "enemies_count_by_type");
      Engine::iXML* images = nullptr;
      if (mission->getChild("mission_start_view_images", images)) m_startViewImages = images;
    }
  }
  Engine::iXML* title = nullptr;
  if (world && world->getChild("title", title)) m_title = title->getAttribute("string");
}
