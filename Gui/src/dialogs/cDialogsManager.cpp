// The base layer holds one null entry and is never removed, so "the last
// entry of the top layer" always exists. Walks copy the dialogs they visit
// into a list registered in m_walks; forgetDialog (run by a dialog's
// destructor) blanks the dialog there too, so a callback that deletes a
// dialog still waiting in the walk does not leave a dangling call.
#include "Gui/dialogs/cDialogsManager.h"

#include <algorithm>

#include "Gui/dialogs/ModalVeil.h"
#include "Gui/dialogs/cTemplateDialog.h"

cDialogsManager::cDialogsManager() : m_layers(1, Layer{nullptr}) {}

cDialogsManager::~cDialogsManager() = default;

// Taking the list by value keeps it at one address for the whole loop, which the pointer in
// m_walks relies on. Each slot is read only when its turn comes, so one blanked by an earlier
// callback is skipped. Nested walks register and unregister in stack order.
template <typename Fn>
void cDialogsManager::walk(std::vector<cTemplateDialog*> dialogs, Fn&& fn) {
  m_walks.push_back(&dialogs);
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    if (cTemplateDialog* dialog = dialogs[i]) fn(dialog);
  }
  m_walks.pop_back();
}

// A new dialog gets a layer of its own; one already held in some layer gets neither a second entry
// nor another show(true).
void cDialogsManager::pushDialog(cTemplateDialog* dialog) {
  if (!dialog) return;
  if (containsDialog(dialog)) {
    bringToFront(dialog);
    return;
  }
  m_anyFullscreen = m_anyFullscreen || dialog->isFullscreen();
  m_layers.push_back(Layer{dialog});
  dialog->show(true);
}

// Closes the whole top layer, not just the dialog named. With layers {null}, {A}, {B, C}, closing
// B hides B, then C, and leaves A on top, while closing A at that point hides nothing.
void cDialogsManager::closeDialog(cTemplateDialog* dialog) {
  // The base layer's null entry stands for "no dialog"; it is never closed.
  if (dialog && m_layers.size() > 1 && isInTopLayer(dialog)) {
    // The layer leaves m_layers before any show(false) runs, so code called from there sees the
    // stack without it and may push new dialogs.
    Layer closing = std::move(m_layers.back());
    m_layers.pop_back();
    walk(std::move(closing), [](cTemplateDialog* d) { d->show(false); });
  }
  recomputeFullscreen();
}

bool cDialogsManager::bringToFront(cTemplateDialog* dialog) {
  if (!dialog || !isInTopLayer(dialog)) return false;
  Layer& top = m_layers.back();
  auto it = std::find(top.begin(), top.end(), dialog);
  if (it != top.begin()) {
    top.erase(it);
    top.push_back(dialog);
  }
  return true;
}

bool cDialogsManager::containsDialog(const cTemplateDialog* dialog) const {
  for (const Layer& layer : m_layers) {
    if (std::find(layer.begin(), layer.end(), dialog) != layer.end()) return true;
  }
  return false;
}

bool cDialogsManager::isInTopLayer(const cTemplateDialog* dialog) const {
  if (m_layers.empty()) return false;
  const Layer& top = m_layers.back();
  return std::find(top.begin(), top.end(), dialog) != top.end();
}

void cDialogsManager::addToTopLayer(cTemplateDialog* dialog) {
  if (!dialog) return;
  if (isInTopLayer(dialog)) {
    bringToFront(dialog);
    return;
  }
  m_anyFullscreen = m_anyFullscreen || dialog->isFullscreen();
  // With only the base layer left, a new layer is opened, so the base keeps nothing but its null
  // entry.
  if (m_layers.size() > 1) {
    m_layers.back().push_back(dialog);
  } else {
    m_layers.push_back(Layer{dialog});
  }
  dialog->show(true);
}

void cDialogsManager::removeFromTopLayer(cTemplateDialog* dialog) {
  if (dialog && m_layers.size() > 1) {
    Layer& top = m_layers.back();
    auto it = std::find(top.begin(), top.end(), dialog);
    if (it != top.end()) {
      top.erase(it);
      // An emptied layer has to go at once, or updateTopDialog would find no dialog although lower
      // layers still hold some.
      if (top.empty()) m_layers.pop_back();
      dialog->show(false);
    }
  }
  recomputeFullscreen();
}

void cDialogsManager::recomputeFullscreen() {
  m_anyFullscreen = false;
  for (const Layer& layer : m_layers) {
    for (const cTemplateDialog* dialog : layer) {
      if (dialog && dialog->isFullscreen()) m_anyFullscreen = true;
    }
  }
}

// Drawing starts at the topmost fullscreen dialog, because it covers everything before it. With
// {null}, {A, F}, {B} and F fullscreen, the search stops at layer 1, entry 1, so F and B are drawn
// and A is skipped.
bool cDialogsManager::draw() {
  std::size_t firstLayer = 0;
  std::size_t firstEntry = 0;
  if (m_anyFullscreen) {
    bool found = false;
    for (std::size_t l = m_layers.size(); l-- > 0 && !found;) {
      const Layer& layer = m_layers[l];
      for (std::size_t e = layer.size(); e-- > 0;) {
        if (layer[e] && layer[e]->isFullscreen()) {
          firstLayer = l;
          firstEntry = e;
          found = true;
          break;
        }
      }
    }
  }
  std::vector<cTemplateDialog*> drawn;
  for (std::size_t l = firstLayer; l < m_layers.size(); ++l) {
    const Layer& layer = m_layers[l];
    for (std::size_t e = (l == firstLayer ? firstEntry : 0); e < layer.size(); ++e) {
      if (layer[e]) drawn.push_back(layer[e]);
    }
  }
  // A modal dialog over anything dims it; a fullscreen one hides it anyway.
  walk(std::move(drawn), [](cTemplateDialog* d) {
    // The veil is queued before the dialog's own draw, so it lies over the earlier dialogs and
    // under this one.
    if (d->isModal() && !d->isFullscreen() && d->isVisible()) gui::drawModalVeil();
    d->draw();
  });
  return m_anyFullscreen;
}

// Only the last entry of the top layer is updated; the base layer's null entry gives false.
bool cDialogsManager::updateTopDialog(float elapsed) {
  if (m_layers.empty() || m_layers.back().empty()) return false;
  cTemplateDialog* top = m_layers.back().back();
  if (!top) return false;
  top->update(elapsed);
  return true;
}

void cDialogsManager::forgetDialog(cTemplateDialog* dialog) {
  if (!dialog) return;
  for (Layer& layer : m_layers)
    layer.erase(std::remove(layer.begin(), layer.end(), dialog), layer.end());
  // Blanked rather than erased: walk goes by index, and erasing would move the next dialog into a
  // slot already passed.
  for (std::vector<cTemplateDialog*>* list : m_walks) {
    std::replace(list->begin(), list->end(), dialog, static_cast<cTemplateDialog*>(nullptr));
  }
  dropEmptyLayers();
  recomputeFullscreen();
}

void cDialogsManager::dropEmptyLayers() {
  // Going from the top down keeps the indexes still to be visited valid after an erase, and
  // stopping at 1 spares the base layer.
  for (std::size_t l = m_layers.size(); l-- > 1;) {
    if (m_layers[l].empty()) m_layers.erase(m_layers.begin() + std::ptrdiff_t(l));
  }
}
