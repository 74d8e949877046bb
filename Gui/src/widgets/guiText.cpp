/*
 * Shows text through a font object built from a layout node, and adds a variant whose opacity
 * pulses. Loading sets the font, the depth and the two strings that setText puts around its
 * argument. The widget owns the font; while it is null, calls meant for it are skipped. The
 * pulsing variant recolours the font on each update, so a colour given to setColor lasts only
 * until then.
 */
#include "Gui/widgets/guiText.h"

#include "Engine/DXColor.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/text/gfxFont.h"

namespace {
const Engine::cVector2 kNoPosition(0.0f, 0.0f);
const std::wstring kNoText;
}  // namespace

guiText::guiText(std::int32_t id, Engine::iXML* node) : guiObject(id) { loadText(node); }

guiText::guiText(std::int32_t id, Engine::iXML* parent, const char* childName) : guiObject(id) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child)) {
    loadText(child);
    return;
  }
  // A damaged layout lacks every text a screen looks for in it: the first
  // one missing is said, the others of the same node add nothing.
  static thread_local const Engine::iXML* s_lastLacking = nullptr;
  // The remembered pointer is only compared, never dereferenced, so it may outlive its node. A
  // null parent logs every time.
  if (parent && parent == s_lastLacking) return;
  s_lastLacking = parent;
  Engine::debugPrint("(EE) guiText, not found: %s", childName ? childName : "");
}

guiText::~guiText() { delete m_font; }

void guiText::loadText(Engine::iXML* node) {
  if (!node) return;
  gfxFont* font = new gfxFont(node);
  delete m_font;
  m_font = font;
  Engine::parseFloatW(m_depth, node->getAttribute("deep"));
  m_stringBefore = node->getAttribute("string_before");
  m_stringAfter = node->getAttribute("string_after");
}

void guiText::draw() {
  if (m_font) drawAt(*m_font->getPosition() + m_origin);
}

void guiText::drawAt(const Engine::cVector2& position) {
  if (m_font) m_font->drawAt(position);
}

void guiText::setColor(std::uint32_t argb) {
  m_color = argb;
  if (m_font) m_font->setColor(argb);
}

const Engine::cVector2& guiText::getPosition() {
  if (m_font) return *m_font->getPosition();
  return kNoPosition;
}

void guiText::setPosition(const Engine::cVector2& position) {
  if (m_font) m_font->setPosition(position);
}

std::int32_t guiText::getAnchor() {
  if (m_font) return *m_font->getAnchor();
  return 0;
}

void guiText::setAnchor(std::int32_t anchor) {
  if (m_font) m_font->setAnchor(anchor);
}

bool guiText::isAnchorRelativeParent() {
  if (m_font) return *m_font->getAnchorRelativeParent();
  return false;
}

void guiText::setAnchorRelativeParent(bool relative) {
  if (m_font) m_font->setAnchorRelativeParent(relative);
}

void guiText::refreshResources() {
  if (m_font) m_font->reload();
}

// Localizes prefix, text and suffix separately before joining them, so each lookup sees one piece
// and not the whole string. Without a font the text is dropped, not kept for later.
void guiText::setText(const std::wstring& text) {
  if (!m_font) return;
  std::wstring joined = m_font->getLocalizedText(m_stringBefore.c_str());
  joined += m_font->getLocalizedText(text.c_str());
  joined += m_font->getLocalizedText(m_stringAfter.c_str());
  m_font->setText(joined.c_str());
}

const std::wstring& guiText::getText() {
  if (m_font) return m_font->getText();
  return kNoText;
}

// Used by the next setText; text already in the font is not rebuilt.
void guiText::setStringBefore(const std::wstring& text) { m_stringBefore = text; }

void guiText::setStringAfter(const std::wstring& text) { m_stringAfter = text; }

guiTextUrgent::guiTextUrgent(std::int32_t id, Engine::iXML* node) : guiText(id, node) {
  loadPulse(node);
}

guiTextUrgent::guiTextUrgent(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiText(id, parent, childName) {
  // The base constructor keeps no node, so the child is looked up again.
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child)) loadPulse(child);
}

void guiTextUrgent::loadPulse(Engine::iXML* node) {
  if (!node) return;
  Engine::parseFloatW(m_speed, node->getAttribute("speed"));
  DXColor color(1.0f, 1.0f, 1.0f, 1.0f);
  Engine::parseColorW(color, node->getAttribute("color"));
  m_pulseColor = color.toARGB();
}

// Moves alpha up and down between 0 and 1. With speed 2 and elapsed 0.1 the step is 0.2: rising
// from 0.9 gives 1.1, which is cut to 1 and turns the pulse downward.
std::int32_t guiTextUrgent::update(float elapsed) {
  const float step = m_speed * elapsed;
  if (m_rising) {
    m_alpha += step;
    if (m_alpha >= 1.0f) {
      m_alpha = 1.0f;
      m_rising = false;
    }
  } else {
    m_alpha -= step;
    if (m_alpha <= 0.0f) {
      m_alpha = 0.0f;
      m_rising = true;
    }
  }
  const std::uint32_t alphaByte = static_cast<std::uint32_t>(static_cast<int>(m_alpha * 255.0f));
  // Clearing the pulse colour's own alpha byte keeps the sum from carrying; alpha 0.5 gives 127,
  // so 0x7F lands above the RGB.
  const std::uint32_t color = (m_pulseColor & 0x00FFFFFFu) + (alphaByte << 24);
  if (m_font) m_font->setColor(color);
  return m_id;
}

// Restarts at full opacity; the next positive step hits the upper limit, and the pulse then fades.
void guiTextUrgent::clear() {
  m_alpha = 1.0f;
  m_rising = true;
}
