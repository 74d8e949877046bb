/*
 * Builds a dialog from an XML layout: static texts and images plus up to two buttons, all held by
 * one guiManager that draws and updates them. Each load throws away the previous widgets first.
 * Drawing and input need the dialog to be both loaded and shown. A press, or a back request
 * standing in for one, ends in a call to the handler of the left or right button, and that handler
 * may delete the dialog.
 */
#include "Widgets/cDialog.h"

#include <string>

#include "Engine/PlatformHelpers.h"
#include "Engine/cXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/dialogs/ModalVeil.h"
#include "Gui/input/PointerButtons.h"
#include "Gui/panels/guiTiledImage.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/BackKey.h"
#include "Widgets/XmlDocument.h"

cDialog::cDialog() = default;

cDialog::cDialog(Engine::iXML* node) { load(node); }

cDialog::cDialog(const char* path) {
  const XmlHandle document = adoptXml(openLayout(path));
  if (!document) return;
  // Set before load, because load stamps this path on each widget it tags.
  m_layoutFile = path;
  load(document.get());
}

cDialog::~cDialog() {
  *m_alive = false;
  // A dialog destroyed while shown still reports the hide, and must do so before unload deletes
  // the manager.
  if (m_isShown && m_guiManager) m_guiManager->notifyHide();
  unload();
}

void cDialog::unload() {
  delete m_guiManager;
  m_guiManager = nullptr;
  // The manager owns both buttons, so these pointers dangle once it is gone and are cleared with
  // it.
  m_leftButton = nullptr;
  m_rightButton = nullptr;
  m_isLoaded = false;
}

guiObject* cDialog::makeStaticWidget(std::int32_t id, Engine::iXML* child) {
  // Any "string" attribute, even an empty one, makes a text.
  if (child->getAttributes().count("string") != 0) return new guiText(id, child);
  std::string tileSize;
  Engine::parseStringW(tileSize, child->getAttribute("tile_size"));
  if (!tileSize.empty()) return new guiTiledImage(id, child);
  return new guiImage(id, child);
}

// Records which layout file and element a widget came from, and returns the widget so the call can
// be wrapped around its creation.
guiObject* cDialog::tag(guiObject* widget, const std::string& element) const {
  widget->m_layoutFile = m_layoutFile;
  widget->m_layoutElement = element;
  return widget;
}

// A null node still leaves an empty manager and a dialog that counts as loaded.
void cDialog::load(Engine::iXML* node) {
  unload();
  m_guiManager = new guiManager();
  if (node) {
    // Offset and centring go back to their defaults first, so a layout without these attributes
    // does not inherit them from an earlier load.
    m_offset = Engine::cVector2(0.0f, 0.0f);
    Engine::parseVector2W(m_offset, node->getAttribute("offset"));
    m_autoCenter = false;
    Engine::parseBoolW(m_autoCenter, node->getAttribute("autocenter"));
    Engine::parsePointW(m_boundingBox, node->getAttribute("bounding_box"));

    Engine::iXML* statics = nullptr;
    if (node->getChild("static", statics)) {
      const int count = statics->getChildCount();
      for (int i = 0; i < count; ++i) {
        Engine::iXML* child = nullptr;
        std::string name;
        if (!statics->getChildAt(i, child, &name) || !child) continue;
        // The id follows the child's index, not the number of widgets made: if child 1 is skipped,
        // child 2 still gets kFirstStaticId + 2.
        m_guiManager->addObject(tag(makeStaticWidget(kFirstStaticId + i, child), name));
      }
    }
    Engine::iXML* button = nullptr;
    if (node->getChild("btnleft", button)) {
      m_leftButton = new guiButtonEx(kLeftButtonId, button);
      m_guiManager->addObject(tag(m_leftButton, "btnleft"));
    }
    button = nullptr;
    if (node->getChild("btnright", button)) {
      m_rightButton = new guiButtonEx(kRightButtonId, button);
      m_guiManager->addObject(tag(m_rightButton, "btnright"));
    }
  }
  if (m_autoCenter) centre();
  m_isLoaded = true;
}

void cDialog::centre() {
  // The halves are taken in integers (truncated toward zero) before they
  // become positions, so an odd margin puts the extra pixel on the right.
  const std::int32_t dx = gfxRenderer::screenWidth() - m_boundingBox.x;
  const std::int32_t dy = gfxRenderer::screenHeight() - m_boundingBox.y;
  // With no offset, a box 301 wide on a screen 1024 wide has a margin of 723 and starts at x 361,
  // leaving 362 on the right.
  m_position = Engine::cVector2(m_offset.x + static_cast<float>(dx / 2),
                                m_offset.y + static_cast<float>(dy / 2));
  m_guiManager->setOriginAll(m_position);
}

void cDialog::recenter() {
  if (m_autoCenter && m_guiManager) centre();
}

void cDialog::draw() {
  // Checked before the visibility test, so a hidden dialog also follows a change of screen size.
  if (gfxRenderer::screenSizeChanged()) recenter();
  if (!m_isLoaded || !m_isShown || !m_guiManager) return;
  if (m_modal) drawModalVeil();
  m_guiManager->draw();
}

void cDialog::drawModalVeil() { gui::drawModalVeil(); }

bool cDialog::update(float elapsed) {
  if (!m_isLoaded || !m_isShown || !m_guiManager) {
    m_pressedId = 0;
    return false;
  }
  m_pressedId = m_guiManager->update(elapsed, nullptr);
  // The back request is taken only when no widget reported a press. It counts as the right button,
  // or as the left one when the layout has no right button.
  if (m_pressedId == 0 && takeBackRequest())
    m_pressedId = m_rightButton ? kRightButtonId : kLeftButtonId;
  if (m_pressedId == 0) return false;

  // Nothing else reacts to the click that this dialog took.
  markPointerButtonHandled(0);

  // The handler may delete this dialog: nothing of it is touched afterwards.
  if (m_pressedId == kLeftButtonId && m_leftHandler)
    m_leftHandler(m_leftHandlerData);
  else if (m_pressedId == kRightButtonId && m_rightHandler)
    m_rightHandler(m_rightHandlerData);
  return true;
}

void cDialog::show(bool shown) {
  m_isShown = shown;
  if (!m_guiManager) return;
  if (shown)
    m_guiManager->notifyShow();
  else
    m_guiManager->notifyHide();
}

void cDialog::setLeftButtonHandler(ButtonHandler handler, void* data) {
  m_leftHandler = handler;
  m_leftHandlerData = data;
}

void cDialog::setRightButtonHandler(ButtonHandler handler, void* data) {
  m_rightHandler = handler;
  m_rightHandlerData = data;
}

void cDialog::addGuiObject(guiObject* object) {
  if (!object) return;
  if (!m_guiManager) {
    // Kept so that it is owned and freed; the next load replaces it.
    Engine::debugPrint("(WW) cDialog: widget %d added to a dialog that is not loaded",
                       static_cast<int>(object->m_id));
    m_guiManager = new guiManager();
  }
  m_guiManager->addObject(object);
  // The origin is applied again so that a widget added after centring also gets the dialog's
  // position.
  m_guiManager->setOriginAll(m_position);
}

guiObject* cDialog::findGuiObject(std::int32_t id) {
  return m_guiManager ? m_guiManager->getObject(id) : nullptr;
}
