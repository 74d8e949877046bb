/*
 * Holds a battle's scenery, its base and its waves, and runs one wave at a time. load() fills a
 * palette of animations and a list of placements that refer to it by number; draw() paints them
 * between the background and the base. startWave() selects the wave and restarts the clock that
 * update() feeds it. Of all this, save() writes only the base's health.
 */
#include "Battle/cMissionManager.h"

#include "Battle/cSaveReader.h"
#include "Battle/cWave.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Progress/cGameState.h"
#include "SaveStream.h"
#include "Widgets/cBackground.h"

cMissionManager::cMissionManager() = default;
cMissionManager::~cMissionManager() = default;

void cMissionManager::load(Engine::iXML* background, const Engine::cVector2& fieldOffset) {
  if (!background) return;
  Engine::iXML* list = nullptr;
  if (background->getChild("objectslist", list) && list) {
    for (int i = 0; i < list->getChildCount(); ++i) {
      Engine::iXML* node = nullptr;
      if (!list->getChildAt(i, node, nullptr) || !node) continue;
      auto animation = std::make_unique<gfxAnimation2>(node);
      const Engine::cVector2 p = *animation->getPosition();
      animation->setPosition(Engine::cVector2(p.x + fieldOffset.x, p.y + fieldOffset.y));
      animation->setPlaying(true);
      // The order here is the numbering that object ids use, and a skipped node takes no number.
      m_palette.push_back(std::move(animation));
    }
  }
  Engine::iXML* objects = nullptr;
  if (background->getChild("objects", objects) && objects) {
    for (int i = 0; i < objects->getChildCount(); ++i) {
      Engine::iXML* node = nullptr;
      if (!objects->getChildAt(i, node, nullptr) || !node) continue;
      sObject object;
      Engine::parseUInt(object.id, node->getAttributeUtf8("id"));
      Engine::parseVector2(object.position, node->getAttributeUtf8("position"));
      object.position.x += fieldOffset.x;
      object.position.y += fieldOffset.y;
      m_objects.push_back(object);
    }
    if (!m_objects.empty() && m_palette.empty())
      Engine::debugPrint("(WW) cMissionManager: %d objects but an empty objectslist; not drawn",
                         static_cast<int>(m_objects.size()));
  }
  Engine::iXML* base = nullptr;
  if (background->getChild("base", base) && base) m_box.load(base, fieldOffset);
}

void cMissionManager::loadBackground(Engine::iXML* background,
                                     const Engine::cVector2& screenOffset) {
  m_background = std::make_unique<cBackground>();
  if (background) m_background->load(background, &screenOffset, true);
}

// Takes ownership: the wave is deleted with the manager, so the caller must not delete it.
void cMissionManager::addWave(cWave* wave) { m_waves.emplace_back(wave); }

cWave* cMissionManager::getWave(int index) const {
  return index >= 0 && index < getWaveCount() ? m_waves[index].get() : nullptr;
}

void cMissionManager::startWave(int index, cWaveTrails* trails) {
  const cGameState* state = cGameState::getInstance();
  const bool tournament = state && state->m_tournamentBattle;
  // Outside tournaments the waves repeat: with 10 waves, index 12 becomes 2 and -3 becomes 7, the
  // remainder being negative in C++. In a tournament an index past the end stays, getWave() yields
  // null and update() does nothing.
  if (!tournament && !m_waves.empty()) {
    index %= getWaveCount();
    if (index < 0) index += getWaveCount();
  }
  m_current = index;
  m_clock = 0.0f;
  m_allReleased = false;
  if (cWave* wave = getWave(m_current)) {
    wave->reset();
    wave->start(trails);
  }
}

void cMissionManager::update(float dt) {
  cWave* wave = getWave(m_current);
  if (!wave) return;
  m_box.update(dt);
  for (auto& animation : m_palette) animation->update(dt);
  // The factor changes only the wave's pace; the base and the scenery above take dt unscaled.
  m_clock += dt * m_clockFactor;
  m_allReleased = wave->update(m_clock);
}

void cMissionManager::draw(bool ruined) {
  if (m_background) m_background->draw();
  if (!m_palette.empty()) {
    for (const sObject& object : m_objects) {
      // The remainder keeps ids in range: with 5 animations, id 7 draws number 2. Placements that
      // share an animation show the same frame.
      gfxAnimation2& animation = *m_palette[object.id % m_palette.size()];
      animation.drawAt(object.position);
    }
  }
  m_box.draw(ruined);
}

void cMissionManager::setTint(std::uint32_t color) {
  m_box.setTint(color);
  for (auto& animation : m_palette) animation->setColor(color);
}

void cMissionManager::save(Engine::iFile* file) {
  if (file) savestream::put(file, m_box.getHealth());
}

void cMissionManager::restore(Engine::iFile* file) {
  float fraction = m_box.getHealth();
  if (file && savestream::get(file, fraction)) m_box.setHealth(fraction);
}

// Reads the one float that save() writes, with bounds 0 to 1, without touching the base.
bool cMissionManager::check(cSaveReader& reader) {
  float fraction = 0.0f;
  return reader.readFloatIn(fraction, 0.0f, 1.0f);
}
