// The fade keeps progress, rate and maximum alpha at file level. A start from
// rest (idle, covered or uncovered) jumps to the start of its direction; a
// start during a running fade keeps the progress and only turns the rate, so
// a fade-out can reverse from where it stands.
#include "Widgets/cFadeEffect.h"

#include <algorithm>
#include <cmath>

#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Widgets/XmlDocument.h"

namespace {

constexpr const char* kLayoutPath = "common/fadeeffect.xml";
constexpr float kHalfPi = 1.5707964f;

gfxSprite* g_sprite = nullptr;
float g_progress = 0.0f;
float g_rate = 0.0f;
float g_maxAlpha = 1.0f;

void createSprite() {
  if (g_sprite) return;
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  // Asked again at the next start while the file is missing.
  if (!files || !resources || !files->fileExists(kLayoutPath)) return;
  const XmlHandle document = adoptXml(resources->getXML(kLayoutPath));
  if (!document) return;
  g_sprite = new gfxSprite(document.get(), "sprite");
  g_sprite->setColor(0u);
}

}  // namespace

void startScreenFadeIn(float seconds) {
  createSprite();
  if (seconds <= 0.0f) {
    // No time to run: the screen is uncovered at once (finished, nothing drawn).
    g_rate = -1.0f;
    g_progress = std::nextafter(0.0f, -1.0f);
    return;
  }
  g_rate = -1.0f / seconds;
  if (g_progress > 1.0f || g_progress <= 0.0f) g_progress = 1.0f;
}

void startScreenFadeOut(float seconds, float maxAlpha) {
  createSprite();
  g_maxAlpha = maxAlpha;
  if (seconds <= 0.0f) {
    // No time to run: the screen is covered at once (finished, full alpha).
    g_rate = 1.0f;
    g_progress = std::nextafter(1.0f, 2.0f);
    return;
  }
  g_rate = 1.0f / seconds;
  if (g_progress >= 1.0f || g_progress < 0.0f) g_progress = 0.0f;
}

void updateScreenFade(float elapsed) { g_progress += g_rate * elapsed; }

bool isScreenFadeFinished() { return g_progress < 0.0f || g_progress > 1.0f; }

bool isScreenFadeVisible() { return g_progress > 0.0f; }

float getScreenFadeAlpha() {
  if (g_progress <= 0.0f) return 0.0f;
  const float p = std::min(g_progress, 1.0f);
  if (g_rate > 0.0f) return g_maxAlpha * std::sin(kHalfPi * p);
  return g_maxAlpha * (1.0f - std::cos(kHalfPi * p));
}

void drawScreenFade() {
  if (!g_sprite || g_progress <= 0.0f) return;
  g_sprite->setAlpha(getScreenFadeAlpha());
  g_sprite->draw();
}

void releaseScreenFade() {
  delete g_sprite;
  g_sprite = nullptr;
  g_progress = 0.0f;
  g_rate = 0.0f;
  g_maxAlpha = 1.0f;
}
