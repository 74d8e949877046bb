// cBuyPage: the bank page of real-money currency packs (element type
// "buy_page"). Its "buy_slider" element sets up the paged slider (plain grid);
// each "btn_buy" element becomes a pack (see cBuyWithRealMoney) on the
// slider. Without "buy_slider" the page stays empty.
#pragma once

#include "Shop/Bank/cBankSliderPage.h"

class cBuyPage : public cBankSliderPage {
 public:
  cBuyPage(std::int32_t id, Engine::iXML* node);

  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override;
};
