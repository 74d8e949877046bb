/*
 * Animates a sprite by moving its texture rectangle over equal cells of one texture. The base
 * class reads the picture, and its rectangle then serves as the first cell, so the sprite part
 * must be loaded before load runs. update passes the elapsed time to the clock, which hands frame
 * numbers to setFrame, and that places the cell through setTextureRect.
 */
#include "Gfx/sprite/gfxAnimation2.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cTexture.h"
#include "Engine/iXML.h"

namespace {

// Truncates towards zero; values out of the int range (broken data) become 0.
std::int64_t truncToInt(float v) {
  // The test is negated so that NaN, which fails both comparisons, also gives 0.
  if (!(v > -2147483520.0f && v < 2147483520.0f)) return 0;
  return static_cast<std::int64_t>(v);
}

}  // namespace

gfxAnimation2::gfxAnimation2(Engine::iXML* node) : gfxSprite(node, nullptr) {
  if (node) gfxAnimation2::load(node);
}

gfxAnimation2::gfxAnimation2(Engine::iXML* node, const char* childName)
    : gfxSprite(node, childName) {
  Engine::iXML* child = nullptr;
  if (node && childName && node->getChild(childName, child) && child) gfxAnimation2::load(child);
}

void gfxAnimation2::load(Engine::iXML* node) {
  if (!node) return;
  m_clock.frameTime = gfxAnimationTiming::readFrameTime(node);
  std::uint32_t mode = 0;
  Engine::parseUIntW(mode, node->getAttribute("mode"));
  int frames = 1;
  Engine::parseIntW(frames, node->getAttribute("frames"));
  if (frames < 1) {
    Engine::debugPrint("(WW) gfxAnimation2: %d frames, 1 taken", frames);
    frames = 1;
  }
  m_clock.frameCount = frames;
  // The rectangle held at this moment becomes frame 0, from which setFrame measures the other
  // cells.
  m_firstRect = m_textureRect;
  setMode(mode);
}

void gfxAnimation2::update(float elapsed) {
  m_clock.advance(elapsed, [this](std::int32_t f) { setFrame(f); });
}

void gfxAnimation2::setPlaying(bool playing) {
  if (m_clock.frameCount <= 1) return;
  m_clock.playing = playing;
}

void gfxAnimation2::setMode(std::uint32_t mode) { m_clock.setMode(mode); }

void gfxAnimation2::setFrame(std::int32_t frame) {
  if (m_clock.frameCount <= 0) return;
  frame %= m_clock.frameCount;
  // The remainder keeps the sign of the dividend: with 8 frames, -1 stays -1 and becomes 7 here.
  if (frame < 0) frame += m_clock.frameCount;
  m_clock.frame = frame;

  const std::int64_t w = truncToInt(m_textureRect.right);
  const std::int64_t h = truncToInt(m_textureRect.bottom);
  if (w == 0 || h == 0) return;

  cRect cell = m_firstRect;
  cell.isEmpty = false;
  const float x = m_firstRect.left + static_cast<float>(w * frame);
  cell.left = x;
  // Atlas sheets hold other pictures beside the strip: its cells stay in one row.
  if (m_texture && !m_texture->isAtlas()) {
    const std::int64_t imageWidth = m_texture->getImageWidth();
    const std::int64_t columns = w > 0 ? imageWidth / w : 0;
    if (columns <= 0) {
      if (!m_reportedLayout)
        Engine::debugPrint("(WW) gfxAnimation2: cell width %lld does not fit the image (%lld)",
                           static_cast<long long>(w), static_cast<long long>(imageWidth));
      m_reportedLayout = true;
      return;
    }
    // With a 256 wide image, 64 wide cells and a first cell at 128, the first row holds k = 2
    // cells. Frame 7 gives g = 5, so it lies at left 64, two rows below the first. Rows after the
    // first start at the image's left edge.
    if (x > static_cast<float>(imageWidth - w)) {
      // Cells of the first row, from the first cell to the right edge.
      const std::int64_t k = truncToInt(static_cast<float>(imageWidth) - m_firstRect.left) / w;
      const std::uint64_t g = static_cast<std::uint64_t>(frame - k);
      const std::uint64_t cols = static_cast<std::uint64_t>(columns);
      cell.left = static_cast<float>((g % cols) * static_cast<std::uint64_t>(w));
      cell.top =
          m_firstRect.top + static_cast<float>((g / cols + 1) * static_cast<std::uint64_t>(h));
    }
  }
  setTextureRect(cell);
}
