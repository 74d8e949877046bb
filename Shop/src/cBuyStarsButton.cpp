#include "Shop/cBuyStarsButton.h"

// The plain button's click, without the check box's flip.
bool cBuyStarsButton::setPressed(bool down) { return guiButton::setPressed(down); }
