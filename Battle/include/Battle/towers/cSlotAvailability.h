// cSlotAvailability: a small dialog telling from which level a hero deck
// slot becomes available: a level text ("level_txt") and a close button
// ("close_btn"). The shop's hero deck owns one and opens it with open().
#pragma once

#include "Gui/dialogs/cTemplateDialog.h"

class cSlotAvailability : public cTemplateDialog {
 public:
  static constexpr const char* kLayoutPath = "game/slot_availability_view.xml";

  cSlotAvailability();
  void onLoaded() override;
  // The level as a decimal number in "level_txt", when there is one.
  void setLevel(int level);

 private:
  static void onClose(guiObject* button);
};
