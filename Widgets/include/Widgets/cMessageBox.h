// cMessageBox: a dialog laid out by "common/messagebox.xml" with numbered text
// slots that its owner fills at run time. Slot i is the text widget with id
// 1000 + i, one per child of the layout's "texts" element in child order.
// Every box reads the layout anew; without the file the box stays unloaded
// (it shows nothing and its update never reports a click).
#pragma once

#include <cstdint>
#include <string>

#include "Widgets/cDialog.h"

class cMessageBox : public cDialog {
 public:
  static constexpr std::int32_t kFirstTextId = 1000;
  static constexpr const char* kLayoutPath = "common/messagebox.xml";

  cMessageBox();

  // The dialog base's layout, then the text slots; re-centres afterwards.
  void load(Engine::iXML* node) override;
  // A slot the layout does not define is ignored.
  void setText(const std::wstring& text, std::int32_t slot);
  // The slot's shown text; one shared empty text for a missing slot.
  const std::wstring& getText(std::int32_t slot);
};
