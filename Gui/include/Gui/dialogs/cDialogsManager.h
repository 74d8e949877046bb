// cDialogsManager: the stack of open template dialogs. Dialogs sit in layers,
// bottom first, each layer in opening order; the frame's input goes to the
// last dialog of the top layer only, and drawing starts at the topmost
// fullscreen dialog when one is open.
//
// The manager owns no dialog. The base layer always exists and holds a null
// entry standing for "no dialog"; no other layer is ever left empty. A dialog
// that is deleted while registered is forgotten at once. Walks over the
// dialogs (draw, close) tolerate callbacks that close or delete dialogs.
//
// One manager, created by the application at start-up and reached through
// getInstance (null before and after).
#pragma once

#include <vector>

#include "Engine/cSingleton.h"

class cTemplateDialog;

class cDialogsManager : public Engine::cSingleton<cDialogsManager> {
 public:
  using Layer = std::vector<cTemplateDialog*>;

  cDialogsManager();
  // Frees the layers, none of the dialogs.
  virtual ~cDialogsManager();

  // Already registered: brought to the front of the top layer (when it is
  // there) and nothing else. Otherwise a new top layer and the dialog shown.
  void pushDialog(cTemplateDialog* dialog);
  // When the dialog is in the top layer, every dialog of that layer is hidden
  // and the layer removed; a dialog in a lower layer is left alone.
  void closeDialog(cTemplateDialog* dialog);
  // False unless the dialog is in the top layer; moves it to the end of that
  // layer unless it opened the layer.
  bool bringToFront(cTemplateDialog* dialog);
  bool containsDialog(const cTemplateDialog* dialog) const;
  bool isInTopLayer(const cTemplateDialog* dialog) const;
  // Shares the top layer with the dialog and shows it; with no dialog open it
  // opens a new layer instead (the base layer takes no dialogs).
  void addToTopLayer(cTemplateDialog* dialog);
  // Takes the dialog out of the top layer and hides it; a layer left empty is
  // removed (never the base layer).
  void removeFromTopLayer(cTemplateDialog* dialog);
  void recomputeFullscreen();
  // Draws the registered dialogs bottom to top, from the topmost fullscreen
  // one up when one is open, each modal one that is not fullscreen over the
  // veil (gui::drawModalVeil). Returns isAnyFullscreen.
  bool draw();
  // Updates the last dialog of the top layer; false when there is none (the
  // caller then updates its screen).
  bool updateTopDialog(float elapsed);

  // The application draws its screen only while this is false.
  bool isAnyFullscreen() const { return m_anyFullscreen; }
  const std::vector<Layer>& getLayers() const { return m_layers; }

  // Called by a dialog's destructor: drops every entry of it, and the layers
  // this leaves empty.
  void forgetDialog(cTemplateDialog* dialog);

 private:
  // Calls fn for each dialog of the list, skipping those deleted meanwhile.
  template <typename Fn>
  void walk(std::vector<cTemplateDialog*> dialogs, Fn&& fn);
  void dropEmptyLayers();

  std::vector<Layer> m_layers;
  bool m_anyFullscreen = false;
  // Lists being walked; a deleted dialog is blanked in them.
  std::vector<std::vector<cTemplateDialog*>*> m_walks;
};
