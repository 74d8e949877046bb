/*
 * Wraps one sprite as a widget: the constructors build it from a layout node, and drawing,
 * position, anchor, colour and reload calls are passed on to it. The widget owns the sprite and
 * deletes it when it is replaced or destroyed. While the sprite is null, those calls are skipped
 * and the getters return zero or false.
 */
#include "Gui/widgets/guiImage.h"

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/sprite/gfxSprite.h"

namespace {
// getPosition returns a reference, so its fallback must outlive the call.
const Engine::cVector2 kNoPosition(0.0f, 0.0f);
}  // namespace

guiImage::guiImage(std::int32_t id, Engine::iXML* node) : guiObject(id) {
  if (!node) return;
  Engine::parseFloatW(m_depth, node->getAttribute("deep"));
  m_sprite = new gfxSprite(node);
}

guiImage::guiImage(std::int32_t id, Engine::iXML* parent, const char* childName) : guiObject(id) {
  Engine::iXML* child = nullptr;
  if (!parent || !childName || !parent->getChild(childName, child)) return;
  Engine::parseFloatW(m_depth, child->getAttribute("deep"));
  m_sprite = new gfxSprite(child);
}

guiImage::~guiImage() { delete m_sprite; }

void guiImage::draw() {
  if (!m_sprite) return;
  m_sprite->drawAt(*m_sprite->getPosition() + m_origin);
}

void guiImage::setColor(std::uint32_t argb) {
  m_color = argb;
  if (m_sprite) m_sprite->setColor(argb);
}

const Engine::cVector2& guiImage::getPosition() {
  return m_sprite ? *m_sprite->getPosition() : kNoPosition;
}

void guiImage::setPosition(const Engine::cVector2& position) {
  if (m_sprite) m_sprite->setPosition(position);
}

std::int32_t guiImage::getAnchor() { return m_sprite ? *m_sprite->getAnchor() : 0; }

void guiImage::setAnchor(std::int32_t anchor) {
  if (m_sprite) m_sprite->setAnchor(anchor);
}

bool guiImage::isAnchorRelativeParent() {
  return m_sprite ? *m_sprite->getAnchorRelativeParent() : false;
}

void guiImage::setAnchorRelativeParent(bool relative) {
  if (m_sprite) m_sprite->setAnchorRelativeParent(relative);
}

void guiImage::refreshResources() {
  if (m_sprite) m_sprite->reload();
}

// Takes ownership; null leaves the widget without a picture. The sprite already held must return
// early, or it would be deleted and then kept.
void guiImage::setSprite(gfxSprite* sprite) {
  if (sprite == m_sprite) return;
  delete m_sprite;
  m_sprite = sprite;
}
