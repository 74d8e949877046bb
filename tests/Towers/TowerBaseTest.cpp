#include "Towers/cTowerBase.h"
