/*
 * Shows a short line of text as a grid of dots that flies in from the right, pauses in the middle
 * and leaves to the left. The constructor loads the dot sprite and the font mask, setText turns
 * characters into mask columns and restarts the flight, and update moves it through its states.
 * draw paints the lit dots with a sine wobble and also decides whether the text is still visible,
 * so the show ends there and not in update.
 */
#include "Battle/hud/cInfoString.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Widgets/XmlDocument.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
// Wobble: phase advance per second, and between neighbouring columns.
constexpr float kPhaseSpeed = 10.0f;
// In radians: a full wave spans about 31 columns, 6.283 / 0.2.
constexpr float kColumnPhase = 0.2f;
constexpr int kTextBuffer = 1024;

}  // namespace

void cMySymbol::drawColumn(int column, float x, float y) const {
  if (!m_owner || !m_owner->getDot()) return;
  const float delta = m_owner->getDotsDelta();
  for (int row = 0; row < m_owner->getSymbolHeight(); ++row)
    if (m_owner->isLit(m_column + column, row))
      m_owner->getDot()->drawAt(Engine::cVector2(x, y + static_cast<float>(row) * delta));
}

cInfoString::cInfoString() {
  const XmlHandle layout = adoptXml(openLayout(kLayoutPath));
  if (!layout) return;
  Engine::iXML* dot = nullptr;
  if (layout->getChild("dot", dot) && dot) {
    m_dot = std::make_unique<gfxSprite>(dot);
    Engine::parseFloatW(m_dotsDelta, dot->getAttribute("dots_delta"));
    Engine::parseFloatW(m_amplitude, dot->getAttribute("amplitude"));
  }
  Engine::iXML* font = nullptr;
  if (layout->getChild("font", font) && font) loadFont(font);
}

cInfoString::~cInfoString() = default;

// The mask holds one byte per dot, with all symbols side by side in each row. Ten symbols of 5 by
// 7 give a row stride of 50 and 350 bytes.
void cInfoString::loadFont(Engine::iXML* font) {
  Engine::parseIntW(m_symbolWidth, font->getAttribute("width"));
  Engine::parseIntW(m_symbolHeight, font->getAttribute("height"));
  // The symbols are the attribute's whole text, blanks included.
  m_symbols = Engine::wideToUtf8(font->getAttribute("symbols"));
  const long long stride = static_cast<long long>(m_symbolWidth) * static_cast<long long>(m_symbols.size());
  const long long bytes = stride * m_symbolHeight;
  if (m_symbolWidth <= 0 || m_symbolHeight <= 0 || bytes <= 0 ||
      bytes > static_cast<long long>(kMaxMaskBytes)) {
    if (bytes != 0) Engine::debugPrint("(WW) Font mask of %lld bytes refused", bytes);
    // With a height of 0 isLit refuses each row, and with no symbols setText stores nothing.
    m_symbolWidth = m_symbolHeight = 0;
    m_symbols.clear();
    return;
  }
  m_rowStride = static_cast<int>(stride);
  // A byte of 1 is dark, as isLit looks for 0. If the file cannot be opened the mask stays dark
  // and the text is blank.
  m_mask.assign(static_cast<std::size_t>(bytes), 1);
  std::string fileName;
  Engine::parseStringW(fileName, font->getAttribute("file"));
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (!files || fileName.empty()) return;
  std::unique_ptr<Engine::iFile> file;
  try {
    file.reset(files->openRead(fileName));
  } catch (const std::exception&) {
    return;
  }
  if (!file) return;
  // A wrong size is only logged; the read below still asks for the mask's own size.
  if (file->getSize() != m_mask.size())
    Engine::debugPrint("(WW) Font mask '%s' size should be %d", fileName.c_str(),
                       static_cast<int>(m_mask.size()));
  file->read(m_mask.data(), static_cast<std::uint32_t>(m_mask.size()));
}

bool cInfoString::isLit(int maskColumn, int row) const {
  if (maskColumn < 0 || row < 0 || maskColumn >= m_rowStride || row >= m_symbolHeight) return false;
  return m_mask[static_cast<std::size_t>(row) * m_rowStride + maskColumn] == 0;
}

void cInfoString::setText(const char* format, ...) {
  char buffer[kTextBuffer];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 1023 characters and still ends in a zero.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  m_visible = true;
  m_state = kFlyingIn;
  m_x = static_cast<float>(gfxRenderer::screenWidth());
  m_y = (static_cast<float>(gfxRenderer::screenHeight()) -
         static_cast<float>(m_symbolHeight) * m_dotsDelta) * 0.5f;
  m_phase = 0.0f;
  m_text.clear();
  for (const char* p = buffer; *p; ++p) {
    // A character the font lacks is dropped without leaving a gap. With symbols "0123456789" of
    // width 5, a '3' starts at mask column 15.
    const std::size_t at = m_symbols.find(*p);
    if (at != std::string::npos)
      m_text.emplace_back(this, static_cast<int>(at) * m_symbolWidth);
  }
}

// Pads to two digits: 7 is shown as "07", while 123 keeps its three.
void cInfoString::setNumber(int number) { setText("%.2d", number); }

void cInfoString::update(float dt) {
  if (!m_visible) return;
  m_phase += kPhaseSpeed * dt;
  while (m_phase > kTwoPi) m_phase -= kTwoPi;
  switch (m_state) {
    case kFlyingIn: {
      m_x -= kSpeed * dt;
      const float width = static_cast<float>(m_text.size() * m_symbolWidth) * m_dotsDelta;
      // Centres the text: 300 wide on a screen of 800 stops at 250. The snap below keeps a long
      // frame from carrying it past that point.
      const float target = (static_cast<float>(gfxRenderer::screenWidth()) - width) * 0.5f;
      if (m_x <= target) {
        m_x = target;
        m_state = kPausing;
        m_pauseTimer = kPauseTime;
      }
      break;
    }
    case kPausing:
      m_pauseTimer -= dt;
      if (m_pauseTimer <= 0.0f) m_state = kFlyingOut;
      break;
    default:
      // Nothing here ends the flight out; draw does, once no column reaches the screen.
      m_x -= kSpeed * dt;
      break;
  }
}

void cInfoString::draw() {
  if (!m_visible) return;
  // Cleared on each draw and set again by the first column that reaches past the left edge. When
  // none does, update and draw stop until the next setText.
  m_visible = false;
  const float right = static_cast<float>(gfxRenderer::screenWidth()) + m_dotsDelta;
  float x = m_x;
  float phase = m_phase;
  for (const cMySymbol& symbol : m_text) {
    for (int column = 0; column < m_symbolWidth; ++column) {
      bool pastRight = false;
      if (x + m_dotsDelta > 0.0f) {
        m_visible = true;
        symbol.drawColumn(column, x, m_y + std::sin(phase) * m_amplitude);
        pastRight = x > right;
      }
      // Columns left of the screen advance the phase too, so the wave does not jump as letters
      // leave.
      phase += kColumnPhase;
      if (phase > kTwoPi) phase -= kTwoPi;
      x += m_dotsDelta;
      if (pastRight) {
        // The rest of this symbol is off screen: skip its columns.
        const int skipped = m_symbolWidth - column - 1;
        x += static_cast<float>(skipped) * m_dotsDelta;
        phase = std::fmod(phase + kColumnPhase * static_cast<float>(skipped), kTwoPi);
        break;
      }
    }
  }
}
