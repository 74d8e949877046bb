/*
 * Shows money, lives and the wave during a battle and stores the battle's figures in saves. The
 * numbers live in cGameState; update() copies money and lives into the widgets on each call, so a
 * change needs no notice. The widgets are handed to m_gui, and the other widget pointers only
 * refer to them. save(), restore() and check() share one layout of four 32-bit numbers, money,
 * money spent, lives and enemies destroyed, and have to change together.
 */
#include "Battle/hud/cStatistic.h"

#include <cstdint>
#include <cstring>

#include "Battle/cSaveReader.h"
#include "Battle/hud/cWaveInfo.h"
#include "Engine/iFile.h"
#include "Engine/iXML.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Progress/Currencies.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cAnimatedText.h"

cStatistic::cStatistic() {
  if (const XmlHandle document = adoptXml(openLayout(kLayoutPath))) {
    Engine::iXML* layout = document.get();
    m_gui = new guiManager();
    // The plate with the counters' icons, behind the numbers when the layout
    // has one (the manager keeps its widgets ordered by depth).
    Engine::iXML* backdrop = nullptr;
    // The child is fetched only to see whether it exists; the image is built from the parent node
    // and the name.
    if (layout->getChild("backdrop", backdrop) && backdrop)
      m_gui->addObject(new guiImage(kBackdropId, layout, "backdrop"));
    Engine::iXML* livesBackdrop = nullptr;
    if (layout->getChild("lives_backdrop", livesBackdrop) && livesBackdrop)
      m_gui->addObject(new guiImage(kLivesBackdropId, layout, "lives_backdrop"));
    m_moneyText = new cAnimatedText(1, layout, "money");
    m_gui->addObject(m_moneyText);
    m_livesText = new cAnimatedText(2, layout, "lives");
    m_gui->addObject(m_livesText);
    m_waveInfo = new cWaveInfo(3, layout, "wave");
    m_gui->addObject(m_waveInfo);
  }
  refresh();
}

cStatistic::~cStatistic() { delete m_gui; }

void cStatistic::refresh() {
  const cGameState* state = cGameState::getInstance();
  if (!state) return;
  if (m_moneyText) m_moneyText->setValue(state->m_money, true);
  if (m_livesText) {
    // The bare number, whatever the layout puts behind it (from this text on).
    m_livesText->setStringAfter(L"");
    m_livesText->setValue(state->m_lives, true);
  }
}

void cStatistic::update(float dt) {
  const cGameState* state = cGameState::getInstance();
  if (state) {
    if (m_moneyText) m_moneyText->setValue(state->m_money, false);
    if (m_livesText) m_livesText->setValue(state->m_lives, true);
  }
  if (m_gui) m_gui->update(dt, nullptr);
}

void cStatistic::draw() {
  if (m_gui) m_gui->draw();
}

// Touches the lives and their plate only, not money or wave. In a tournament battle both keep the
// visibility they have, whatever is asked.
void cStatistic::setShown(bool shown) {
  const cGameState* state = cGameState::getInstance();
  if (state && state->m_tournamentBattle) return;
  if (m_livesText) m_livesText->m_visible = shown;
  if (guiObject* pocket = m_gui ? m_gui->getObject(kLivesBackdropId) : nullptr)
    pocket->m_visible = shown;
}

void cStatistic::setWave(int current, int total) {
  if (m_waveInfo) m_waveInfo->setValue(current, total);
}

void cStatistic::save(Engine::iFile* file) {
  const cGameState* state = cGameState::getInstance();
  if (!state || !file) return;
  const std::int32_t values[4] = {state->m_money, state->m_moneySpent, state->m_lives,
                                  state->m_enemiesDestroyed};
  // The memory image is little-endian on every machine this game runs on.
  for (std::int32_t value : values) file->write(&value, 4);
}

void cStatistic::restore(Engine::iFile* file) {
  cGameState* state = cGameState::getInstance();
  if (!state || !file) return;
  std::uint8_t bytes[kStreamSize];
  // Nothing is assigned before this test, so a short read leaves the state as it was.
  if (file->read(bytes, kStreamSize) != kStreamSize) return;
  std::int32_t values[4];
  std::memcpy(values, bytes, sizeof values);
  // Money goes through currency::set() while the other three are written directly; the widgets
  // catch up at the next update().
  currency::set(ePlayerCurrency::kMoney, values[0]);
  state->m_moneySpent = values[1];
  state->m_lives = values[2];
  state->m_enemiesDestroyed = values[3];
}

// Reads the block without storing it: four numbers in turn, each from 0 to INT32_MAX, so a single
// negative one makes the check fail.
bool cStatistic::check(cSaveReader& reader) {
  std::int32_t value = 0;
  for (int i = 0; i < 4; ++i)
    if (!reader.readIntIn(value, 0, INT32_MAX)) return false;
  return true;
}
