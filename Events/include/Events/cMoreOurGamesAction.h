// cMoreOurGamesAction: "get" reports "MoreOurGames", opens the workshop's page
// of games and takes the offer.
#pragma once

#include "Events/cFreeMoneyAction.h"

class cMoreOurGamesAction : public cFreeMoneyAction {
 public:
  // The workshop's page of games.
  static constexpr const char* kGamesPage = "https://bastionline.example.org/games";
  void execute(const std::string& command) override;
};
