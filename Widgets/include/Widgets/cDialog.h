// cDialog: the base of the game's modal dialogs, built from an XML
// description: static texts and images, an optional left button (id 1) and
// right button (id 2), an offset, and optional centring on the screen.
//
// A dialog is registered nowhere: its owner creates it, calls draw and update
// from its own passes, shows and hides it and deletes it. The dialog owns one
// guiManager holding all its widgets; derived dialogs add widgets of their own
// (addGuiObject) and read m_pressedId after each update.
//
// The back key acts as the right (cancel) button, or as the left one when the
// dialog has no right button; only the first dialog updated in a frame sees it.
// A button handler may delete the dialog: update touches nothing after it.
//
// A modal dialog takes the frame's input from what lies under it, so what lies
// under it is drawn dimmed: a shown modal dialog draws the veil (drawModalVeil,
// gui::drawModalVeil) over the whole screen before its widgets. Every modal
// view of the game uses that one veil: the dialogs manager draws it under each
// template dialog, and views that are neither draw it themselves (the mission
// briefing); a cDialog used as a plain panel of a screen is made non-modal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/ValueParsing.h"
#include "Engine/cVector2.h"
#include "Gui/dialogs/ModalVeil.h"

class guiButtonEx;
class guiManager;
class guiObject;

namespace Engine {
class iXML;
}

class cDialog {
 public:
  using ButtonHandler = void (*)(void* data);

  // Unloaded and hidden; a derived dialog calls load itself.
  cDialog();
  explicit cDialog(Engine::iXML* node);
  // A missing file leaves the dialog unloaded: it shows and updates nothing.
  explicit cDialog(const char* path);
  cDialog(const cDialog&) = delete;
  cDialog& operator=(const cDialog&) = delete;
  // Hides a shown dialog first (its widgets get onHide), then deletes them.
  virtual ~cDialog();

  // Re-centres an autocentred dialog in the frame the screen size changed
  // (also while hidden), then draws the widgets while loaded and shown.
  virtual void draw();
  // True when a widget was clicked in this frame (or the back key was taken);
  // m_pressedId tells which. Calls the left or right handler for ids 1 and 2.
  virtual bool update(float elapsed);
  virtual void show(bool shown);
  virtual bool isShown() { return m_isShown; }

  // Replaces every widget with those the node describes.
  virtual void load(Engine::iXML* node);

  // A null handler removes it. The dialog never owns the data.
  void setLeftButtonHandler(ButtonHandler handler, void* data);
  void setRightButtonHandler(ButtonHandler handler, void* data);
  // Takes ownership and gives every widget the dialog's position as origin.
  // Before load the widget is kept, and deleted by the next load.
  void addGuiObject(guiObject* object);
  guiObject* findGuiObject(std::int32_t id);
  // Centres an autocentred dialog on the current screen; else does nothing.
  void recenter();
  // Modal (the default): drawn over the veil. A dialog that is only a panel
  // of its screen (the screen still takes input around it) is not.
  void setModal(bool modal) { m_modal = modal; }
  bool isModal() const { return m_modal; }

  // What lies under a modal view: the whole logical screen covered with this
  // colour (ink at 60 %), drawn in screen space before the view itself.
  static constexpr std::uint32_t kModalVeilColor = gui::kModalVeilColor;
  static void drawModalVeil();

  std::int32_t getPressedId() const { return m_pressedId; }
  const Engine::cVector2& getPosition() const { return m_position; }
  bool isLoaded() const { return m_isLoaded; }

  // Widget ids inside a dialog.
  static constexpr std::int32_t kLeftButtonId = 1;
  static constexpr std::int32_t kRightButtonId = 2;
  static constexpr std::int32_t kFirstStaticId = 3;

 protected:
  // Deletes the guiManager with every widget; the dialog counts as unloaded.
  void unload();

  bool m_isLoaded = false;
  bool m_isShown = false;
  bool m_modal = true;
  Engine::cVector2 m_offset{0.0f, 0.0f};
  Engine::cVector2 m_position{0.0f, 0.0f};
  bool m_autoCenter = false;
  // Width and height used for centring ("bounding_box"); kept across loads.
  Engine::cPoint m_boundingBox;
  std::int32_t m_pressedId = 0;
  ButtonHandler m_leftHandler = nullptr;
  void* m_leftHandlerData = nullptr;
  ButtonHandler m_rightHandler = nullptr;
  void* m_rightHandlerData = nullptr;
  // Owned by m_guiManager.
  guiButtonEx* m_leftButton = nullptr;
  guiButtonEx* m_rightButton = nullptr;
  guiManager* m_guiManager = nullptr;
  // False once the dialog is destroyed: a derived update that runs after a
  // handler keeps a copy to learn whether the handler deleted the dialog.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  // The layout the dialog was made from (empty when made from a node); its
  // widgets carry it with their element names.
  std::string m_layoutFile;
  // Names the widget after its element of the layout and hands it back.
  guiObject* tag(guiObject* widget, const std::string& element) const;

 private:
  void centre();
  static guiObject* makeStaticWidget(std::int32_t id, Engine::iXML* child);
};
