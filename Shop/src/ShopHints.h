// Where the shop's lesson hints stand: beside what they name, the balloon
// over none of the controls the player may want next (a ToolTipTarget that
// cToolTip::show hands to the balloon's placeAround). Rectangles are the
// screen's, as the widgets were last laid out.
#pragma once

#include "Engine/cRect.h"

class guiManager;
class guiText;
struct ToolTipTarget;

namespace shop_hints {

// Every shown button of the manager (a price button with its tag).
void keepButtons(ToolTipTarget& around, guiManager* manager);
// The controls of the open shop: its own buttons (close, continue), every
// column's tab and the active column's buttons, and its title's letters.
// Nothing without a shop.
void keepShopControls(ToolTipTarget& around);
// Where the text's letters stand; no area without a font.
cRect textRect(guiText* text);
// The shop's stars balance: the star and the number beside it; no area
// without a shop.
cRect starsBalanceRect();

}  // namespace shop_hints
