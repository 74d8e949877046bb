/*
 * Shows a number in the middle of the screen that zooms in, stays for a while and fades out. The
 * constructor loads timings and digit sprites from a layout, and show restarts the run from zero.
 * After that update moves the state from kAppearing through kFlat and kFading to kIdle, while draw
 * turns the number's text into a centred row of digits.
 */
#include "Battle/hud/cWaveInfoEffect.h"

#include <algorithm>
#include <cmath>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Widgets/XmlDocument.h"

namespace {

// The sine peaks at this angle, so stopping there holds the full zoom instead of letting it shrink
// again.
constexpr float kHalfPi = 1.5707964f;

int displayedWidth(const gfxSprite& sprite) {
  cRect rect;
  sprite.getTextureRect(&rect);
  return static_cast<int>(static_cast<float>(static_cast<int>(rect.right)) * sprite.getScale().x);
}

int displayedHeight(const gfxSprite& sprite) {
  cRect rect;
  sprite.getTextureRect(&rect);
  return static_cast<int>(static_cast<float>(static_cast<int>(rect.bottom)) * sprite.getScale().y);
}

}  // namespace

cWaveInfoEffect::cWaveInfoEffect() {
  if (const XmlHandle layout = adoptXml(openLayout(kLayoutPath))) {
    Engine::iXML* prefs = nullptr;
    if (layout->getChild("prefs", prefs) && prefs) {
      Engine::parseFloatW(m_scaleFactor, prefs->getAttribute("scale_factor"));
      Engine::parseFloatW(m_scaleTime, prefs->getAttribute("scale_time"));
      Engine::parseFloatW(m_alphaTimeUp, prefs->getAttribute("alpha_time_up"));
      Engine::parseFloatW(m_alphaTimeDown, prefs->getAttribute("alpha_time_down"));
      Engine::parseFloatW(m_flatTime, prefs->getAttribute("flat_time"));
    }
    Engine::iXML* digits = nullptr;
    if (layout->getChild("digits", digits) && digits) {
      const int slots = std::min(digits->getChildCount(), kMaxDigits);
      m_digits.resize(static_cast<std::size_t>(std::max(slots, 0)));
      for (int i = 0; i < slots; ++i) {
        Engine::iXML* child = nullptr;
        std::string tag;
        if (!digits->getChildAt(i, child, &tag) || !child) continue;
        unsigned name = 0;
        Engine::parseUIntW(name, child->getAttribute("name"));
        // The name is wrapped into the slot range: with 10 slots, name 12 lands in slot 2. With no
        // slots the loop body never runs, so the remainder is never taken by 0.
        const int slot = static_cast<int>(name % static_cast<unsigned>(slots));
        if (m_digits[slot]) {
          Engine::debugPrint("(WW) Digit %d already defined in '%s'; <%s> is left out", slot,
                             kLayoutPath, tag.c_str());
          continue;
        }
        m_digits[slot] = std::make_unique<gfxSprite>(child);
      }
    }
  }
  takeScreenSize();
}

cWaveInfoEffect::~cWaveInfoEffect() = default;

void cWaveInfoEffect::takeScreenSize() {
  m_screenWidth = gfxRenderer::screenWidth();
  m_screenHeight = gfxRenderer::screenHeight();
}

// Gives null for a slot out of range as well as for one the layout left empty, and draw skips
// both.
gfxSprite* cWaveInfoEffect::getDigit(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(m_digits.size())) return nullptr;
  return m_digits[slot].get();
}

void cWaveInfoEffect::show(int number) {
  m_numberText = std::to_string(number);
  m_state = kAppearing;
  m_alpha = m_scale = m_angle = m_flatElapsed = 0.0f;
}

void cWaveInfoEffect::update(float dt) {
  if (m_state == kIdle) return;
  // A scale time of 0 or less reaches the full zoom at once.
  m_angle = m_scaleTime > 0.0f ? std::min(m_angle + dt / m_scaleTime, kHalfPi) : kHalfPi;
  // The angle grows by dt / m_scaleTime radians, so the full zoom comes after about 1.57 times
  // m_scaleTime: 0.63 for a scale time of 0.4. The zoom goes on in later states too.
  m_scale = std::sin(m_angle) * m_scaleFactor;
  switch (m_state) {
    case kAppearing:
      m_alpha = m_alphaTimeUp > 0.0f ? m_alpha + dt / m_alphaTimeUp : 1.0f;
      // The zoom, not the alpha, ends this state. With a factor of 1.5 it passes 1 when the sine
      // reaches 0.67. Alpha is capped so that the fade starts from 1 at most.
      if (m_scale >= 1.0f) {
        m_alpha = std::min(m_alpha, 1.0f);
        m_state = kFlat;
      }
      break;
    case kFlat:
      m_flatElapsed += dt;
      if (m_flatElapsed >= m_flatTime) m_state = kFading;
      break;
    case kFading:
      m_alpha = m_alphaTimeDown > 0.0f ? m_alpha - dt / m_alphaTimeDown : 0.0f;
      if (m_alpha <= 0.0f) {
        m_alpha = 0.0f;
        m_state = kIdle;
      }
      break;
    default:
      break;
  }
}

void cWaveInfoEffect::draw() {
  // Checked ahead of the idle return, so a size change is also picked up while nothing is shown.
  if (gfxRenderer::screenSizeChanged()) takeScreenSize();
  if (m_state == kIdle) return;
  float total = 0.0f;
  float top = 0.0f;
  // A first pass measures the row, since its left edge depends on the whole width. Two digits 30
  // wide at zoom 1.5 take 90, so on a screen 800 wide the row starts at 355.
  for (char c : m_numberText) {
    const gfxSprite* digit = getDigit(c - '0');
    if (!digit) continue;
    total += static_cast<float>(displayedWidth(*digit)) * m_scale;
    top = std::max(top, static_cast<float>(displayedHeight(*digit)) * m_scale);
  }
  float x = (static_cast<float>(m_screenWidth) - total) * 0.5f;
  const float y = (static_cast<float>(m_screenHeight) - top) * 0.5f;
  // While appearing the alpha may run past 1 until the zoom catches up; a
  // sprite takes 0..1 only (more would wrap round to nearly transparent).
  const float alpha = std::clamp(m_alpha, 0.0f, 1.0f);
  for (char c : m_numberText) {
    gfxSprite* digit = getDigit(c - '0');
    // Both passes must skip the same characters, or the row would be off centre. A minus sign, for
    // one, gives slot -3 and so no digit.
    if (!digit) continue;
    digit->setAlpha(alpha);
    digit->drawTransformed(Engine::cVector2(x, y), 0.0f, m_scale, m_scale);
    x += static_cast<float>(displayedWidth(*digit)) * m_scale;
  }
}
