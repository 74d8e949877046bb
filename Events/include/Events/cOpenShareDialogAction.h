// cOpenShareDialogAction: the action of the share-with-friends message. Its
// "description" shows the remaining time in place of "%s" (the text it held
// first is kept as the template); any tap opens the offer's dialog.
#pragma once

#include <string>

#include "Events/cActionForEvent.h"

class cOpenShareDialogAction : public cActionForEvent {
 public:
  cOpenShareDialogAction();
  void update(float elapsed) override;
  void execute(const std::string& command) override;

 private:
  std::wstring m_template;
};
