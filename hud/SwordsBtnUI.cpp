#include "hud/SwordsBtnUI.h"

float SwordsBtnUI::s_iSoulNum = 0;
