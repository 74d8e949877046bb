// The bank's currency converters: each trades a number of one currency for
// another at the battle's rates (convertCurrency). A conversion happens
// completely or not at all: with too little of the source currency nothing
// changes and convert answers false. Nothing here saves the game state.
// Stateless; each conversion offer owns one.
#pragma once

class cConverter {
 public:
  virtual ~cConverter() = default;
  // True when the conversion took place. An amount that is not positive
  // never converts (paying it would raise the balance).
  virtual bool convert(int amount) = 0;
};

// Coins to stars. Too few coins send the player to the buy page (the coins
// counter glows first) when a bank exists.
class cCoinsToStars : public cConverter {
 public:
  bool convert(int amount) override;
};

// Stars to battle money.
class cStarsToMoney : public cConverter {
 public:
  bool convert(int amount) override;
};

// Stars to 100 extra lives, whatever the amount.
class cStarsToLives : public cConverter {
 public:
  // The lives one conversion gives.
  static constexpr int kLivesPerConversion = 100;
  bool convert(int amount) override;
};
