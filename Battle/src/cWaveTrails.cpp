/*
 * Draws rows of sprites along the paths of a wave and lets a fading light run over them, one path
 * after another. setPaths starts a run, update only advances the clocks, and draw paints and
 * decides when to move on, so a run needs both calls. Near the end of a path the next one can
 * start, and then two clocks, m_time and m_nextTime, run side by side.
 */
#include "Battle/cWaveTrails.h"

#include <cmath>

#include "Battle/cPanZoom.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Gfx/path/cPath.h"
#include "Gfx/sprite/gfxSprite.h"

namespace {

constexpr const char* kStylesFile = "game/wave_trails.xml";
// World units to curve samples.
constexpr float kScale = 1.9230769f;
// m_styles is filled in this order and indexed by kActiveAir and the other style constants, so the
// order must match theirs.
constexpr const char* kStyleNames[] = {"air_sprite", "not_active_air", "ground_sprite",
                                       "not_active_ground"};

float readScaled(Engine::iXML* node, const char* name, float fallback) {
  float value = fallback;
  Engine::parseFloat(value, node->getAttributeUtf8(name));
  // The fallback is scaled too: 50 becomes about 96.2 samples.
  return value * kScale;
}

}  // namespace

cWaveTrails::cWaveTrails(const cPanZoom* camera) : m_camera(camera) {
  Engine::cResourceHandle<Engine::cXML> doc;
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    doc.adopt(resources->getXML(kStylesFile));
  if (!doc) return;
  m_styles.reserve(kStyleCount);
  for (const char* name : kStyleNames) {
    Engine::iXML* node = nullptr;
    if (!doc->getChild(name, node) || !node) continue;
    sTrailStyle style;
    const bool hasSpeed = !node->getAttributeUtf8("trail_speed").empty();
    style.trailSpeed = readScaled(node, "trail_speed", 0.0f);
    Engine::parseFloat(style.minAlpha, node->getAttributeUtf8("min_alpha"));
    style.distanceToMinAlpha = readScaled(node, "distance_to_min_alpha", 50.0f);
    Engine::parseFloat(style.trailTime, node->getAttributeUtf8("trail_time"));
    Engine::parseBool(style.forwardAlpha, node->getAttributeUtf8("forward_alpha"));
    style.deltaFromStart = readScaled(node, "delta_from_start", 0.0f);
    style.deltaFromEnd = readScaled(node, "delta_from_end", 0.0f);
    style.spriteStep = readScaled(node, "sprite_step", 60.0f);
    style.deltaToNextTrail = readScaled(node, "delta_to_next_trail", 30.0f);
    // A step of 0 would never leave the first sprite, a head without speed
    // never moves: such a style is refused, and the trails stay dark.
    if (!hasSpeed || !(style.trailSpeed > 0.0f) || !(style.spriteStep > 0.0f)) {
      Engine::debugPrint(
          "(WW) cWaveTrails: style '%s' needs a positive trail_speed and "
          "sprite_step; refused",
          name);
      continue;
    }
    style.sprite = std::make_shared<gfxSprite>(node);
    m_styles.push_back(style);
  }
}

cWaveTrails::~cWaveTrails() = default;

void cWaveTrails::setPaths(const std::vector<cPath*>& paths) {
  // A skipped style shifts the ones after it to other indexes, so an incomplete set starts no
  // trails at all.
  if (m_styles.size() < kStyleCount) return;
  for (const sTrailStyle& style : m_styles)
    if (!style.sprite) return;
  m_pathIndex = 0;
  m_time = 0.0f;
  // -1 marks a next trail that has not started.
  m_nextTime = -1.0f;
  m_active = true;
  m_paths = paths;
}

void cWaveTrails::update(float dt) {
  if (!m_active) return;
  m_time += dt;
  if (m_nextTime != -1.0f) m_nextTime += dt;
}

const cWaveTrails::sTrailStyle& cWaveTrails::activeStyle(const cPath* path) const {
  // Paths without satellites take the air styles.
  return m_styles[path->getSatellites().empty() ? kActiveAir : kActiveGround];
}

const cWaveTrails::sTrailStyle& cWaveTrails::passiveStyle(const cPath* path) const {
  return m_styles[path->getSatellites().empty() ? kPassiveAir : kPassiveGround];
}

void cWaveTrails::drawSprite(const sTrailStyle& style, const cPath* path, float s,
                             std::uint32_t color) {
  Engine::cVector2 p;
  if (!path->getPointAt(s, &p)) return;
  const float angle = path->getAngleAt(static_cast<unsigned>(s));
  if (m_camera) m_camera->worldToScreen(p);
  style.sprite->setColor(color);
  style.sprite->drawTransformed(p, angle, 1.0f, 1.0f);
}

void cWaveTrails::drawTrail(const cPath* path, float time) {
  if (!path || m_styles.size() < kStyleCount) return;
  const float n = static_cast<float>(path->getSampleCount());
  if (n <= 0.0f) return;
  const sTrailStyle& passive = passiveStyle(path);
  for (float s = passive.deltaFromStart; s < n - passive.deltaFromEnd; s += passive.spriteStep)
    drawSprite(passive, path, s, 0xFFFFFFFFu);
  const sTrailStyle& active = activeStyle(path);
  const float window = active.distanceToMinAlpha;
  // The head goes from one window before the first sample to one window past the last, then wraps.
  // With n 300, window 100 and speed 50, time 4 gives 200 - 100 = 100, and a cycle lasts 10 time
  // units.
  const float head = std::fmod(time * active.trailSpeed, window * 2.0f + n) - window;
  for (float s = active.deltaFromStart; s < n - active.deltaFromEnd; s += active.spriteStep) {
    const float d = std::fabs(head - s);
    // A window of 0 passes no sprite, which also keeps the division below from dividing by zero.
    // Sprites ahead of the head light up only with forwardAlpha.
    if (!(d < window) || !(s < head || active.forwardAlpha)) continue;
    // Alpha falls from 255 at the head towards minAlpha at the window's edge: window 100, d 25 and
    // minAlpha 55 give 0.75 * 200 + 55 = 205.
    const float alpha = (1.0f - d / window) * (255.0f - active.minAlpha) + active.minAlpha;
    const std::uint32_t a = static_cast<std::uint32_t>(static_cast<int>(alpha)) & 0xFFu;
    drawSprite(active, path, s, a << 24 | 0x00FFFFFFu);
  }
}

void cWaveTrails::draw() {
  if (!m_active) return;
  const int count = static_cast<int>(m_paths.size());
  if (m_pathIndex >= count) {
    m_active = false;
    m_paths.clear();
    return;
  }
  const bool hasNext = m_pathIndex + 1 < count;
  if (m_nextTime != -1.0f && hasNext) drawTrail(m_paths[m_pathIndex + 1], m_nextTime);
  const cPath* current = m_paths[m_pathIndex];
  drawTrail(current, m_time);
  const sTrailStyle& active = activeStyle(current);
  const float n = static_cast<float>(current->getSampleCount());
  const float x = m_time * active.trailSpeed;
  // With n 300 and deltaToNextTrail 60 the next trail starts once x passes 240. The -1 test keeps
  // later draws from restarting it.
  if (active.deltaToNextTrail > n - x && m_nextTime == -1.0f && hasNext) m_nextTime = 0.0f;
  // An empty path has nothing to run along: it is done at once.
  const float run = active.distanceToMinAlpha * 2.0f + n;
  if (!(run > 0.0f) || x / run > 1.0f) {
    ++m_pathIndex;
    // The next path carries on from the time its trail has already run.
    m_time = m_nextTime;
    m_nextTime = -1.0f;
  }
  if (m_pathIndex >= count) {
    m_active = false;
    m_paths.clear();
  }
}
