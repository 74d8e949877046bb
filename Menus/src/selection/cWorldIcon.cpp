/*
 * Shows one world as an icon with title, star count and particles, smaller the further it is from
 * the middle of the screen. The constructor fills in the star line once. setPosition() works out
 * the scale that draw() and containsPoint() use, so it has to be called before either.
 */
#include "Menus/selection/cWorldIcon.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Engine/TextUtils.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/union/guiUnion.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/TextFormat.h"

namespace {

constexpr std::uint32_t kAvailableColor = 0xFFFFFFFFu;
constexpr std::uint32_t kGreyColor = 0xFF969696u;

}  // namespace

cWorldIcon::cWorldIcon(Engine::iXML* worldNode, float zeroScale, Engine::iXML* selectorNode,
                       int worldIndex, int secondCount)
    : m_zeroScale(zeroScale), m_worldIndex(worldIndex) {
  m_icon = new gfxSprite(worldNode, "icon");
  m_title = new gfxFont(worldNode, "title");
  // The base sizes are remembered because draw() overwrites the fonts' multipliers.
  m_titleSize = m_title->getMultiplier();
  m_infoStars = new gfxFont(selectorNode, "info_stars");
  m_infoSize = m_infoStars->getMultiplier();
  m_particles = new guiUnion(0);
  Engine::iXML* particles = nullptr;
  if (worldNode && worldNode->getChild("particles", particles)) m_particles->load(particles);

  // The layout's text is a pattern, never a printf format: its "%d"s take
  // the stars earned here and the world's total, and nothing else is read.
  int stars = 0;
  if (cGameState* state = cGameState::getInstance()) {
    char key[48];
    // The stars are stored under the world's number, not its index.
    std::snprintf(key, sizeof key, "world_%d_stars", getWorldNumber(worldIndex));
    stars = state->getIntValue(key, 0);
  }
  // The pattern "%d/%d" with 12 stars of 60 gives "12/60".
  const std::string line =
      substituteIntegers(Engine::wideToUtf8(m_infoStars->getText()), {stars, secondCount});
  std::wstring wide;
  Engine::utf8ToWide(line, wide);
  m_infoStars->setText(wide.c_str());
}

cWorldIcon::~cWorldIcon() {
  delete m_particles;
  delete m_infoStars;
  delete m_title;
  delete m_icon;
}

void cWorldIcon::setPosition(const Engine::cVector2& position) {
  m_position = position;
  // A zero setting turns scaling off and also avoids a division by zero on a screen of no width.
  if (m_zeroScale != 0.0f) {
    const int half = gfxRenderer::screenWidth() / 2;
    // On a screen 800 wide with m_zeroScale 100, an icon at x 400 has scale 1; at x 0 it is 1 -
    // sin(400 / 500), about 0.28.
    m_scale = 1.0f - std::sin(std::fabs(float(half) - position.x) / (float(half) + m_zeroScale));
  }
  m_icon->setPosition(position);
  m_particles->setPosition(position);
}

void cWorldIcon::draw() {
  m_icon->setColor(m_state == 0 ? kAvailableColor : kGreyColor);
  m_icon->drawTransformed(m_position, 0.0f, m_scale, m_scale);
  for (auto [font, size] : {std::pair{m_title, m_titleSize}, std::pair{m_infoStars, m_infoSize}}) {
    // Scaling from the stored base keeps the factor from building up frame after frame.
    font->setMultiplier(size * m_scale);
    const Engine::cVector2 offset = *font->getPosition();
    font->drawAt(Engine::cVector2(m_position.x + offset.x, m_position.y + offset.y * m_scale));
  }
  m_particles->draw();
}

// Uses the scale of the last setPosition(), so the area that takes a tap matches the icon as
// drawn.
bool cWorldIcon::containsPoint(const Engine::cVector2& point) {
  return m_icon->containsPointScaled(point, m_scale, m_scale);
}
