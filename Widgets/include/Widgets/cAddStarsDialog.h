// cAddStarsDialog: announces a number of stars given to the player. Its one
// text (widget id 100) comes from the "text" element of
// "common/addstarsdialog.xml", whose first "%d" shows the count. The widgets
// exist only while the dialog is shown: each showing reads the layout anew and
// takes the count set last; hiding frees them.
//
// The application asks isShown to learn whether the dialog holds the input, so
// a dialog whose layout is missing never counts as shown.
#pragma once

#include <cstdint>
#include <string>

#include "Widgets/cDialog.h"

class guiText;

class cAddStarsDialog : public cDialog {
 public:
  static constexpr std::int32_t kTextId = 100;
  static constexpr const char* kLayoutPath = "common/addstarsdialog.xml";

  // Reads nothing until it is shown.
  cAddStarsDialog();

  void setStarCount(std::int32_t count) { m_starCount = count; }
  // Showing builds the widgets and fills the text; without the layout the
  // dialog stays hidden. Hiding frees the widgets.
  void show(bool shown) override;
  // True only for the left button (or the back key on a layout without a
  // right button), which also hides the dialog.
  bool update(float elapsed) override;

  bool isBuilt() const { return m_isBuilt; }
  // The layout's text as read, before the count is put in.
  const std::string& getFormat() const { return m_format; }

 protected:
  void build();

  guiText* m_text = nullptr;  // owned by the guiManager
  std::string m_format;
  std::int32_t m_starCount = 0;
  bool m_isBuilt = false;
};
