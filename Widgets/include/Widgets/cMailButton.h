// cMailButton: a grouped toolkit button that also carries the name of a
// message file from its layout (child "message", attribute "message_file");
// the main menu's subscribe button and the coming-soon dialog's button.
// Presses behave exactly as a guiButtonEx's; nothing acts on the file name,
// which the owner may read.
#pragma once

#include <cstdint>
#include <string>

#include "Gui/widgets/guiButtonEx.h"

class cMailButton : public guiButtonEx {
 public:
  cMailButton(std::int32_t id, Engine::iXML* parent, const char* childName);
  cMailButton(std::int32_t id, Engine::iXML* node);
  ~cMailButton() override;

  // Reads only the "message" child (the button's own part is read by the
  // constructor); without it the stored name stays.
  void load(Engine::iXML* node) override;

  // UTF-8; empty until a layout names one.
  const std::string& getMessageFile() const { return m_messageFile; }

 private:
  std::string m_messageFile;
};
