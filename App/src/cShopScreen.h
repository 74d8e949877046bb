// cShopScreen: the shop as the mode machine's screen of mode 4. It precaches
// the "shop_extended_view" group and owns the one cShopExtendedView, which it
// loads once the resources are in and drops when the mode is left. While the
// shop is open the dialogs manager updates and draws the view; the view
// leaves the mode itself through ShopAppLink, which this screen fills.
#pragma once

#include <memory>

#include "App/cModeScreen.h"

class cShopExtendedView;

class cShopScreen : public cModeScreen {
 public:
  cShopScreen();
  ~cShopScreen() override;

  void beginLoading() override;
  bool loadStep() override;
  void unloadResources() override;
  // The view answers through the dialogs manager: nothing to do here.
  int update(float dt) override { return kNothing; }
  void draw() override {}

  cShopExtendedView* getView() const { return m_view.get(); }

 private:
  std::unique_ptr<cShopExtendedView> m_view;
};
