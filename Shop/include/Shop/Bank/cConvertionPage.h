// cConvertionPage: the bank page on which currencies are traded (element
// type "conversion_page"). Its "convertion_slider" element sets up the paged
// slider (plain grid); each "conversion" element becomes an offer
// (cConversionUnion) by its "type": "coins_to_stars" at any time,
// "stars_to_money" and "stars_to_lives" during a battle only. "btn_buy"
// elements become real-money packs as on the buy page. An offer of an unknown
// type, or whose "from" is not positive, is not created.
#pragma once

#include "Shop/Bank/cBankSliderPage.h"

class cConvertionPage : public cBankSliderPage {
 public:
  cConvertionPage(std::int32_t id, Engine::iXML* node);

  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override;
};
