/*
 * Draws a background of variable width from three sprites: a left end, a repeated middle and a
 * right end. setWidth works out how many middles are needed, and draw lays the pieces side by side
 * from the left. A sprite missing from the node is skipped when drawing.
 */
#include "Events/Notifications/cNotificationBack.h"

#include <algorithm>
#include <cmath>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"

namespace {

std::unique_ptr<gfxSprite> makePiece(Engine::iXML* node, const char* name) {
  Engine::iXML* child = nullptr;
  if (!node || !node->getChild(name, child) || !child) return nullptr;
  return std::make_unique<gfxSprite>(child);
}

// The displayed width of a piece, whole pixels.
int pieceWidth(const gfxSprite& piece) { return piece.getDisplayedWidth(); }

// Moves x on by the piece's width, so the caller's next piece starts where this one ends.
void drawPiece(gfxSprite* piece, float& x, float y) {
  if (!piece) return;
  piece->drawAt(Engine::cVector2(x, y));
  x += static_cast<float>(pieceWidth(*piece));
}

}  // namespace

cNotificationBack::cNotificationBack(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiObject(id) {
  Engine::iXML* node = nullptr;
  if (!parent || !parent->getChild(childName, node) || !node) return;
  float depth = m_depth;
  Engine::parseFloat(depth, node->getAttributeUtf8("deep"));
  m_depth = depth;
  m_left = makePiece(node, "left");
  m_middle = makePiece(node, "middle");
  m_right = makePiece(node, "right");
}

cNotificationBack::~cNotificationBack() = default;

void cNotificationBack::setWidth(int width) {
  // Keeps the earlier count when a piece is missing, and avoids dividing by a zero width.
  if (!m_left || !m_middle || !m_right || pieceWidth(*m_middle) <= 0) return;
  const double rest = double(width) - pieceWidth(*m_right) - pieceWidth(*m_left);
  // Rounded up, so the ends never leave a gap: width 400 with ends of 30 and a middle of 50 leaves
  // 340, hence 7 middles and a drawn width of 410.
  m_middleCount = std::max(0, static_cast<int>(std::ceil(rest / pieceWidth(*m_middle))));
}

int cNotificationBack::getDrawnWidth() const {
  int width = 0;
  if (m_left) width += pieceWidth(*m_left);
  if (m_middle) width += pieceWidth(*m_middle) * m_middleCount;
  if (m_right) width += pieceWidth(*m_right);
  return width;
}

void cNotificationBack::draw() {
  float x = m_position.x + m_origin.x;
  const float y = m_position.y + m_origin.y;
  drawPiece(m_left.get(), x, y);
  for (int i = 0; i < m_middleCount; ++i) drawPiece(m_middle.get(), x, y);
  drawPiece(m_right.get(), x, y);
}

void cNotificationBack::refreshResources() {
  for (gfxSprite* piece : {m_left.get(), m_middle.get(), m_right.get()})
    if (piece) piece->reload();
}
