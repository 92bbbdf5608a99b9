// Every file, node and animation the HUD looks up exists in assets/.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FileUtils.h"
#include "engine/studio/AssetContract.h"

TEST(HudAssets, EveryDeclaredNameExists) {
  eng::FileUtils::setAssetRoot(VELMORA_ASSETS);
  std::string missing;
  for (const std::string& line : eng::AssetContract::gatherAll().check())
    if (line.find("[hud, ") != std::string::npos) missing += line + "\n";
  EXPECT_EQ(missing, "");
}
