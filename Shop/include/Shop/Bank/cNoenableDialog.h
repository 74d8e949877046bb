// cNoenableDialog: the bank's small notice with a single "ok" button, which
// closes it. Owned by the bank.
#pragma once

#include "Gui/dialogs/cTemplateDialog.h"

class cNoenableDialog : public cTemplateDialog {
 public:
  // From the layout node (none gives an empty dialog).
  explicit cNoenableDialog(Engine::iXML* node);
  std::int32_t update(float elapsed) override;
};
