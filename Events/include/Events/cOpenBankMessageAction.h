// cOpenBankMessageAction: a message action that opens the bank on its page.
// Any command opens it and reports the page name as the tapped action; the
// event is left as it is (the message stays until its event ends).
//
// The bank lies above this folder: the application hands in the way to it
// (setBankOpener). With no opener set, a tap opens nothing and still reports.
#pragma once

#include <functional>
#include <string>

#include "Events/cActionForEvent.h"

class cOpenBankMessageAction : public cActionForEvent {
 public:
  // Shows the bank on the named page ("buy_page", "conversion_page",
  // "free_page").
  using BankOpener = std::function<void(const std::string& page)>;

  explicit cOpenBankMessageAction(std::string pageName) : m_pageName(std::move(pageName)) {}
  void execute(const std::string& command) override;

  const std::string& getPageName() const { return m_pageName; }

  static void setBankOpener(BankOpener opener);

 protected:
  // Shows the bank on the page through the opener, when one is set.
  static void openBank(const std::string& page);

  std::string m_pageName;
};
