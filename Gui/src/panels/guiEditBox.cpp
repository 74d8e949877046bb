/*
 * A text field that takes typed characters and shows a blinking cursor. Between onShow and onHide
 * it is registered with the input system, whose characters arrive through the static onChar and go
 * on to handleChar. That method filters each character and checks that the longer text still fits,
 * then stores the result through setText. Changes of text, position or origin each end in
 * placeCursor, so the cursor follows the text.
 */
#include "Gui/panels/guiEditBox.h"

#include "Engine/ValueParsing.h"
#include "Engine/iInput.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"

namespace {
constexpr wchar_t kBackspace = 8;
constexpr wchar_t kLineFeed = 10;
constexpr wchar_t kCarriageReturn = 13;
}  // namespace

guiEditBox::guiEditBox(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiText(id, parent, childName) {
  Engine::iXML* element = nullptr;
  if (!parent || !childName || !parent->getChild(childName, element)) return;
  Engine::iXML* cursor = nullptr;
  if (element->getChild("cursor", cursor)) {
    float flash = 0.5f;
    Engine::parseFloatW(flash, cursor->getAttribute("flash"));
    m_flashTimer.setPeriod(flash);
    // The sign is the blink state: draw shows the cursor while it is positive, and update flips it
    // whenever the timer runs out.
    m_cursorSign = 1.0f;
    m_cursor = new gfxSprite(element, "cursor");
  }
  m_filter = element->getAttribute("filter");
  m_prohibitedFilter = element->getAttribute("prohibited_filter");
}

guiEditBox::~guiEditBox() {
  // Input holds a raw pointer to this box, so the handler must be gone before the object is.
  if (Engine::iInput* input = Engine::iInput::getInstance()) input->removeCharHandler(onChar, this);
  delete m_cursor;
}

void guiEditBox::onShow() {
  if (Engine::iInput* input = Engine::iInput::getInstance()) input->addCharHandler(onChar, this);
}

void guiEditBox::onHide() {
  if (Engine::iInput* input = Engine::iInput::getInstance()) input->removeCharHandler(onChar, this);
}

void guiEditBox::onChar(std::uint32_t character, void* editBox) {
  if (editBox) static_cast<guiEditBox*>(editBox)->handleChar(static_cast<wchar_t>(character));
}

void guiEditBox::handleChar(wchar_t c) {
  if (!m_font) return;
  std::wstring text = getText();
  if (c == kBackspace) {
    if (!text.empty()) text.pop_back();
    setText(text);
    return;
  }
  if (c == kLineFeed || c == kCarriageReturn) return;
  if (!m_font->hasGlyph(c)) return;
  // An empty filter allows every character the font has; a filled one allows only those listed.
  if (!m_filter.empty() && m_filter.find(c) == std::wstring::npos) return;
  if (!m_prohibitedFilter.empty() && m_prohibitedFilter.find(c) != std::wstring::npos) return;
  const std::wstring longer = text + c;
  const bool fits = m_font->getLineWidth(longer.c_str(), false) <= m_font->getSize()->x;
  setText(fits ? longer : text);
  // This has to follow setText, which clears the flag.
  m_outOfRoom = !fits;
}

// The cursor stands where the text's first line ends as the font lays it out:
// left-aligned text ends one text width right of the position, centred text
// (no wrapping) half a width, a wrapped centred line half the box's spare
// room plus its width, and right-aligned text at the box's right edge (the
// position itself without a box).
void guiEditBox::placeCursor() {
  if (!m_cursor || !m_font) return;
  const float width = m_font->getLineWidth(m_font->getText().c_str(), false);
  const float boxWidth = m_font->getSize()->x;
  const Engine::cVector2& at = *m_font->getPosition();
  Engine::cVector2 p(at.x + m_origin.x, at.y + m_origin.y);
  const int align = m_font->getAlign();
  // With the position at 100, text 40 wide and a box of 200, the cursor lands at 120 for unwrapped
  // centred text, 220 for wrapped, 300 for right-aligned and 140 for left-aligned, before the
  // origin is added.
  if (align == 0) {
    p.x += m_font->isMultiline() ? 0.5f * (boxWidth + width) : 0.5f * width;
  } else if (align == 2) {
    p.x += boxWidth;
  } else {
    p.x += width;
  }
  m_cursor->setPosition(p);
}

std::int32_t guiEditBox::update(float elapsed) {
  if (m_cursor && m_flashTimer.update(elapsed)) {
    m_cursorSign = -m_cursorSign;
    m_flashTimer.restart();
  }
  return m_id;
}

void guiEditBox::draw() {
  guiText::draw();
  if (m_cursor && m_cursorSign > 0.0f) m_cursor->draw();
}

void guiEditBox::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  placeCursor();
}

void guiEditBox::setPosition(const Engine::cVector2& position) {
  guiText::setPosition(position);
  placeCursor();
}

void guiEditBox::setText(const std::wstring& text) {
  guiText::setText(text);
  m_outOfRoom = false;
  placeCursor();
}
