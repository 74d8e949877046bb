/*
 * Shows the outcome of a mission as a dialog built from an XML layout, with an award, scores and
 * an optional block of counted statistics. setResult() clears the old figures through reset(),
 * stores the result and sets the scores and the award. showCountStep() reveals one statistic at a
 * time and reports when its number has finished. update() passes a button press on to the stored
 * handler once the count has reached its buttons stage, then closes the dialog. Emitters made
 * along the way belong to the dialog, which draws them over its widgets and deletes them.
 */
#include "Battle/hud/cNextMission.h"

#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cAnimatedText.h"
#include "Widgets/cGameSoundManager.h"

namespace {
// The id is the label's widget id; the two strings name the label and its counter inside the
// layout's statistic node and must match the spelling there.
struct StatisticLine {
  std::int32_t id;
  const char* label;
  const char* counter;
};
// Each line takes two widget ids, its own for the label and the next one up for the counter, so
// the ids used here need gaps of at least two.
constexpr StatisticLine kStatisticLines[] = {{cNextMission::kKilledId, "killed", "killed_count"},
                                             {cNextMission::kBuiltId, "builded", "builded_count"},
                                             {cNextMission::kSpentId, "spended", "spended_count"},
                                             {cNextMission::kSavedId, "saved", "saved_count"}};
}  // namespace

cNextMission::cNextMission() {
  const XmlHandle document = adoptXml(openLayout(kLayout));
  if (!document) return;
  m_layoutFile = kLayout;
  load(document.get());
  auto add = [this](guiObject* widget, const char* element) {
    m_guiManager->addObject(tag(widget, element));
  };
  add(new guiButtonEx(kMainMenuId, document.get(), "btnmainmenu"), "btnmainmenu");
  add(new guiButtonEx(kMissionSelectorId, document.get(), "btnmissionselector"),
      "btnmissionselector");
  add(new guiImage(kAwardBronzeId, document.get(), "award_bronse"), "award_bronse");
  add(new guiImage(kAwardSilverId, document.get(), "award_silver"), "award_silver");
  add(new guiImage(kAwardGoldId, document.get(), "award_gold"), "award_gold");
  add(new cAnimatedText(kMissionNumberId, document.get(), "mission_number"), "mission_number");
  add(new cAnimatedText(kMissionScoreId, document.get(), "score_mission"), "score_mission");
  add(new cAnimatedText(kWorldScoreId, document.get(), "score_world"), "score_world");
  add(new cAnimatedText(kMissionStarsId, document.get(), "stars_mission"), "stars_mission");
  Engine::iXML* statistic = nullptr;
  if (document->getChild("statistic", statistic) && statistic) {
    // Must be set before the reset() below, which would otherwise skip the statistics and not hide
    // them.
    m_hasStatistics = true;
    for (const StatisticLine& line : kStatisticLines) {
      add(new guiText(line.id, statistic, line.label), line.label);
      add(new cAnimatedText(line.id + 1, statistic, line.counter), line.counter);
    }
    reset();
  }
  m_guiManager->setOriginAll(m_position);
}

cNextMission::~cNextMission() {
  for (cEmitter* emitter : m_emitters) delete emitter;
}

void cNextMission::setMainMenuHandler(ButtonHandler handler, void* data) {
  m_mainMenuHandler = handler;
  m_mainMenuData = data;
}

void cNextMission::setMissionSelectorHandler(ButtonHandler handler, void* data) {
  m_missionSelectorHandler = handler;
  m_missionSelectorData = data;
}

cAnimatedText* cNextMission::counter(std::int32_t id) const {
  return m_guiManager ? dynamic_cast<cAnimatedText*>(m_guiManager->getObject(id)) : nullptr;
}

cAnimatedText* cNextMission::statisticCounter(std::int32_t labelId) const {
  return m_hasStatistics ? counter(labelId + 1) : nullptr;
}

void cNextMission::reset() {
  m_countStage = 0;
  // With zero here the next showCountStep() takes any nonzero label as new, even the one shown
  // last.
  m_lastLabel = 0;
  m_lastCounter = nullptr;
  if (m_guiManager) {
    // Without the statistics block only the scores have something to reset.
    if (m_hasStatistics)
      for (const StatisticLine& line : kStatisticLines) {
        m_guiManager->setVisible(line.id, false);
        m_guiManager->setVisible(line.id + 1, false);
        if (cAnimatedText* count = counter(line.id + 1)) count->setValue(0, true);
      }
    for (std::int32_t id : {kMissionScoreId, kWorldScoreId, kMissionStarsId})
      if (cAnimatedText* count = counter(id)) count->setValue(0, true);
  }
  for (cEmitter* emitter : m_emitters) delete emitter;
  // Emptied as well, since draw() and the destructor go through this list and would meet deleted
  // emitters.
  m_emitters.clear();
}

void cNextMission::setResult(int award, const cMissionResult& result) {
  reset();
  m_result = result;
  if (!m_guiManager) return;
  if (cAnimatedText* number = counter(kMissionNumberId))
    number->setValue(result.m_missionNumber, true);
  if (cAnimatedText* score = counter(kMissionScoreId)) score->setValue(result.m_missionScore, false);
  if (cAnimatedText* score = counter(kWorldScoreId)) score->setValue(result.m_worldScore, false);
  if (cAnimatedText* stars = counter(kMissionStarsId)) stars->setValue(result.m_missionStars, false);
  // Award 2 is bronze, 3 silver and 4 gold; any other value hides all three pictures, so 1 shows
  // no award.
  m_guiManager->setVisible(kAwardBronzeId, award == 2);
  m_guiManager->setVisible(kAwardSilverId, award == 3);
  m_guiManager->setVisible(kAwardGoldId, award == 4);
}

// Can be called again and again with the same label: the first call reveals and starts the
// counter, later ones only ask whether it is done and ignore count and value.
bool cNextMission::showCountStep(std::int32_t labelId, cAnimatedText* count, int value) {
  if (labelId != m_lastLabel) {
    m_lastLabel = labelId;
    if (m_guiManager) m_guiManager->setVisible(labelId, true);
    // Stored even when null, so a label without a counter counts as finished at once instead of
    // waiting for the previous one.
    m_lastCounter = count;
    if (count) {
      count->m_visible = true;
      count->setValue(value, false);
    }
    if (cGameSoundManager* sounds = cGameSoundManager::getInstance()) sounds->play(kCountEffect, false);
    cExplodingManager* particles = getExplodingManager();
    if (particles && count) {
      Engine::cVector2 at(0.0f, 0.0f);
      count->getTextPosition(&at);
      if (cEmitter* emitter = particles->createExternalEmitter(kCountEffect, &at, true))
        m_emitters.push_back(emitter);
    }
  }
  return !m_lastCounter || m_lastCounter->isFinished();
}

bool cNextMission::update(float dt) {
  if (!m_isShown) return m_pressedId != 0;
  // While the pointer is held the widgets follow it (so that its release
  // still clicks), but the dialog acts on nothing in that frame.
  if (isPointerButtonDown(0)) {
    if (m_guiManager) m_guiManager->update(dt, nullptr);
    m_pressedId = 0;
    return false;
  }
  // This copy outlives the dialog, so the flag can still be read if cDialog::update() leads to its
  // destruction; once it reads false no member may be touched.
  const std::shared_ptr<bool> alive = m_alive;
  cDialog::update(dt);
  if (!*alive) return true;
  // Before the buttons stage a press neither calls a handler nor closes the dialog, though the
  // return value still reports it.
  if (m_pressedId != 0 && m_countStage == kButtonsStage) {
    if (m_pressedId == kMainMenuId && m_mainMenuHandler) m_mainMenuHandler(m_mainMenuData);
    if (m_pressedId == kMissionSelectorId && m_missionSelectorHandler)
      m_missionSelectorHandler(m_missionSelectorData);
    if (!*alive) return true;
    cDialog::show(false);
  }
  return m_pressedId != 0;
}

void cNextMission::draw() {
  cDialog::draw();
  if (!m_isShown) return;
  for (cEmitter* emitter : m_emitters) emitter->draw(-1);
}
