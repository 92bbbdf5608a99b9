// The world layer's development entries (--souls, --sword): a battle that
// starts with souls in the container and a style chosen, so that each style
// can be tried without playing up to it.
#include <algorithm>

#include "battle/MainScreenPictures.h"
#include "common/Areas.h"
#include "engine/core/Log.h"
#include "hud/MainScreenUILayer.h"
#include "hud/SwordsBtnUI.h"

MainScreenPictures::DevelopmentStart MainScreenPictures::s_developmentStart;

void MainScreenPictures::setDevelopmentStart(float souls, const std::string& swordButton) {
  s_developmentStart = {souls, swordButton};
}

// Once per run, at the first level start: the souls before the HUD is built
// (the container opens the ultimates from them), the style after.
void MainScreenPictures::applyDevelopmentStart(bool beforeHud) {
  DevelopmentStart& d = s_developmentStart;
  if (beforeHud) {
    if (d.souls >= 0) SwordsBtnUI::s_iSoulNum = std::min(d.souls, SwordsBtnUI::kMaxSouls);
    d.souls = -1;
    return;
  }
  const std::string name = d.swordButton;
  d.swordButton.clear();
  SwordsBtnUI* btns = m_pUILayer ? m_pUILayer->getSwordsBtnUI() : nullptr;
  if (name.empty() || !btns) return;
  const int type = SwordsBtnUI::getBtnType(name);
  if (type < 0 || btns->getBtnIndexFromVec(type) < 0) {
    eng::logError("--sword %s: the %s area has no such button; starting with swordsBtn", name.c_str(),
                  areaDef(m_eArea).name);
  } else if (!btns->isBtnEnabled(type)) {
    eng::logError("--sword %s: the ultimate styles open with %g souls in the container (it holds %g); "
                  "starting with swordsBtn",
                  name.c_str(), double(SwordsBtnUI::kMaxSouls), double(SwordsBtnUI::s_iSoulNum));
  } else {
    btns->chooseBtn(SwordsBtnUI::ButtonType(type));
  }
}
