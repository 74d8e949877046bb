/*
 * Extends guiButtonEx with a message file name taken from the layout. Both constructors let the
 * base read the node first, then load picks up the "message" child; without that child,
 * m_messageFile stays as it was.
 */
#include "Widgets/cMailButton.h"

#include "Engine/TextUtils.h"
#include "Engine/iXML.h"

cMailButton::cMailButton(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiButtonEx(id, parent, childName) {
  Engine::iXML* child = nullptr;
  if (parent && childName && parent->getChild(childName, child)) cMailButton::load(child);
}

cMailButton::cMailButton(std::int32_t id, Engine::iXML* node) : guiButtonEx(id, node) {
  if (node) cMailButton::load(node);
}

cMailButton::~cMailButton() = default;

void cMailButton::load(Engine::iXML* node) {
  Engine::iXML* message = nullptr;
  if (!node || !node->getChild("message", message)) return;
  m_messageFile = Engine::wideToUtf8(message->getAttribute("message_file"));
}
