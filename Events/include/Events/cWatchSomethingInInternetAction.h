// cWatchSomethingInInternetAction: "watch" opens its web address (http and
// https only, through the platform's opener), completes the event and reports
// the address.
#pragma once

#include <string>

#include "Events/cActionForEvent.h"

class cWatchSomethingInInternetAction : public cActionForEvent {
 public:
  explicit cWatchSomethingInInternetAction(const std::string& address) : m_address(address) {}
  void execute(const std::string& command) override;

 private:
  std::string m_address;
};
