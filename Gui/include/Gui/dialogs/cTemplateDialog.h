// cTemplateDialog: the base of XML-built dialogs. A composite that opens and
// closes itself through the dialogs manager and may declare itself
// fullscreen (nothing below it is drawn while it is open). A modal one (the
// default) is drawn by the manager over the veil that dims what lies below.
//
// Constructed hidden and disabled. While open and the last entry of the top
// layer it receives the frame's input; update returns the id of the child
// clicked in this frame. Deleting a dialog unregisters it from the manager.
#pragma once

#include "Gui/union/guiUnion.h"

class cTemplateDialog : public guiUnion {
 public:
  cTemplateDialog();
  ~cTemplateDialog() override;

  void draw() override { guiUnion::draw(); }
  std::int32_t update(float elapsed) override { return guiUnion::update(elapsed); }
  void show(bool shown) override { guiUnion::show(shown); }
  // The composite's load, then the "fullscreen" flag (a missing attribute
  // keeps the value held).
  void load(Engine::iXML* node) override;
  // Registers the dialog on a new top layer of the manager, then shows it.
  virtual void open();
  // Removes the top layer when the dialog is in it, then hides the dialog.
  virtual void close();

  bool isFullscreen() const { return m_fullscreen; }
  void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
  // Not modal: a view that brings its own backdrop.
  bool isModal() const { return m_modal; }
  void setModal(bool modal) { m_modal = modal; }

 protected:
  bool m_fullscreen = false;
  bool m_modal = true;
};
