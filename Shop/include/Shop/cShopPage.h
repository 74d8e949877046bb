// cShopPage: what a column holds as its information page (the towers column
// holds the tower page). Not a widget: the page draws and updates its own
// widgets.
#pragma once

class cShopPage {
 public:
  cShopPage() = default;
  virtual ~cShopPage() = default;
  cShopPage(const cShopPage&) = delete;
  cShopPage& operator=(const cShopPage&) = delete;

  virtual void reservedHook() = 0;
  virtual void draw() = 0;
  // True when the page wants its column to react (see the page).
  virtual bool update(float elapsed) = 0;
};
