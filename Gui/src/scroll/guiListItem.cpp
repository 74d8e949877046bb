/*
 * Wraps a widget as a list row with a size of its own. Drawing, updating, colour and placement are
 * passed on to the inner widget, while hit testing uses the row's size and a press is accepted
 * without being passed on. The row owns the inner widget, which may be null.
 */
#include "Gui/scroll/guiListItem.h"

#include "Engine/cRect.h"

// Taking over the inner widget's id lets a click reported with that id be matched to this row;
// without an inner widget the id is 0.
guiListItem::guiListItem(guiObject* inner, const Engine::cVector2& size)
    : guiObject(inner ? inner->m_id : 0), m_inner(inner), m_size(size) {}

guiListItem::~guiListItem() { delete m_inner; }

void guiListItem::draw() {
  if (m_inner) m_inner->draw();
}

std::int32_t guiListItem::update(float elapsed) {
  return m_inner ? m_inner->update(elapsed) : m_id;
}

void guiListItem::onShow() {
  if (m_inner) m_inner->onShow();
}

void guiListItem::onHide() {
  if (m_inner) m_inner->onHide();
}

void guiListItem::clear() {
  if (m_inner) m_inner->clear();
}

bool guiListItem::isFinished() { return m_inner ? m_inner->isFinished() : true; }

// The whole row area counts, even where the inner widget is smaller.
bool guiListItem::hitTest(const Engine::cVector2& pointer) {
  const cRect r(int(m_origin.x + m_position.x), int(m_origin.y + m_position.y), int(m_size.x),
                int(m_size.y));
  return r.containsPoint(pointer);
}

bool guiListItem::setPressed(bool down) { return true; }

void guiListItem::setHovered(bool hovered) {
  if (m_inner) m_inner->setHovered(hovered);
}

void guiListItem::onDrag(const Engine::cVector2& pointer) {
  if (m_inner) m_inner->onDrag(pointer);
}

void guiListItem::setColor(std::uint32_t argb) {
  m_color = argb;
  if (m_inner) m_inner->setColor(argb);
}

void guiListItem::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  if (m_inner) m_inner->setOrigin(origin);
}

void guiListItem::setPosition(const Engine::cVector2& position) {
  m_position = position;
  if (m_inner) m_inner->setPosition(position);
}

void guiListItem::refreshResources() {
  if (m_inner) m_inner->refreshResources();
}
