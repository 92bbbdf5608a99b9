// The asset contract: declared files, node paths with kinds, animations,
// frame events and timeline bindings checked against the assets.
#include <gtest/gtest.h>

#include <algorithm>

#include "StudioTest.h"
#include "engine/studio/AssetContract.h"

using namespace eng;
using studiotest::StudioTest;

namespace {

// A declaration as a game subsystem writes it.
ASSET_CONTRACT(contractFixture) {
  // The macro supplies c and puts this block among those gatherAll collects. The last test expects
  // these names to exist and exactly one line once the assets are gone, so another file declared
  // in a block of this program would break its count.
  c.file("Walker.csb").node("body/arm", NodeKind::SPRITE).animation("walk");
}

bool hasLine(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(StudioTest, ContractOfPresentNamesGivesNoLines) {
  AssetContract c;
  // An event given with an animation must lie inside it; "land" without one may occur in any part
  // of the timeline.
  c.file("Walker.csb").node("body").node("body/arm", NodeKind::SPRITE).animation("walk").animation("jump")
      .event("step", "walk").event("land");
  // The tracks of ArmWave.csb are looked up below the node "body" of Walker.csb, not in
  // ArmWave.csb itself.
  c.file("ArmWave.csb").animation("wave").timelineFor("Walker.csb", "body");
  // The node "ok" passes both as a button and as a widget, so a kind check also accepts the more
  // general kind.
  c.file("Kinds.csb")
      .node("Text", NodeKind::TEXT)
      .node("ok", NodeKind::BUTTON)
      .node("ok", NodeKind::WIDGET)
      .node("size", NodeKind::SIZE)
      .node("Particle_*", NodeKind::PARTICLE)
      .node("**/arm")                      // through the <ref> to OtherWalker.csb
      .node("nested/body/arm");
  c.file("soul.plist");
  const auto lines = c.check();
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(StudioTest, ContractFindsEachMissingName) {
  AssetContract c;
  c.setDeclarer("hero, game/Hero.cpp");
  c.file("Walker.csb")
      .node("body/leg")                            // missing node
      .node("body/arm", NodeKind::PARTICLE)        // wrong kind
      .animation("fly")                            // missing animation
      .event("land", "walk");                      // event outside that animation
  c.file("BadWave.csb").timelineFor("Walker.csb", "body");
  c.file("ArmWave.csb").timelineFor("Walker.csb", "legs");
  c.file("Missing/Missing.csb");
  c.file("broken.plist");
  const auto lines = c.check();
  // Walker.csb gives four lines and the other four files one each, which makes 8.
  EXPECT_EQ(lines.size(), 8u);
  EXPECT_TRUE(hasLine(lines, "Walker.csb: no node 'body/leg' (any)  [hero, game/Hero.cpp]"));
  EXPECT_TRUE(hasLine(lines, "node 'body/arm' is a sprite, not a particle"));
  EXPECT_TRUE(hasLine(lines, "no animation 'fly'"));
  EXPECT_TRUE(hasLine(lines, "no frame event 'land' in animation 'walk'"));
  EXPECT_TRUE(hasLine(lines, "BadWave.csb: track 'hand' (rotation, line 5) finds no node under 'body' of Walker.csb"));
  EXPECT_TRUE(hasLine(lines, "ArmWave.csb: runs on node 'legs' of Walker.csb, which has no such node"));
  EXPECT_TRUE(hasLine(lines, "Missing/Missing.csb: file missing"));
  EXPECT_TRUE(hasLine(lines, "broken.plist: file missing"));
}

TEST_F(StudioTest, ContractBlocksRegisterThemselves) {
  AssetContract all = AssetContract::gatherAll();
  EXPECT_TRUE(all.check().empty());
  // The same gathered contract is checked again under a root without files, so check() must read
  // the assets at the time of the call. A missing file gives one line, not one more for each node
  // and animation declared in it.
  FileUtils::setAssetRoot(::testing::TempDir() + "/no-assets-here");
  const auto lines = all.check();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(hasLine(lines, "Walker.csb: file missing  [contractFixture, "));
  EXPECT_TRUE(hasLine(lines, "ContractTest.cpp]"));
}

}  // namespace
