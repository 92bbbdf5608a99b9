// Every file, node, animation and frame event the game declares it looks up
// exists in assets/ (one line per missing name).
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/studio/AssetContract.h"

TEST(AssetContract, EveryDeclaredNameExistsInTheAssets) {
  eng::FileUtils::setAssetRoot(VELMORA_ASSETS);
  const auto problems = eng::AssetContract::gatherAll().check();
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  EXPECT_TRUE(problems.empty()) << all;
}
