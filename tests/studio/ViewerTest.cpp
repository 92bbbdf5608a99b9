// The art-review viewer writes a PNG of a file, one animation as a contact sheet.
#include <gtest/gtest.h>

#include <filesystem>

#include "StudioTest.h"
#include "engine/render/Renderer.h"
#include "engine/studio/Viewer.h"

using namespace eng;
using studiotest::LogCapture;
using studiotest::StudioTest;

namespace {

// Renders studio files to PNG images in the test's temporary folder and checks the result, the
// file on disk and the logged errors. It covers a named animation, an empty animation name and one
// the file does not have. A second test plays the example file in the scene before rendering it.
TEST_F(StudioTest, ViewerWritesAContactSheetOfAnAnimation) {
  const std::string dir = ::testing::TempDir();
  struct Case {
    const char* file;
    const char* anim;
    bool ok;
  };
  LogCapture log;
  for (Case c : {Case{"Walker.csb", "walk", true}, Case{"Kinds.csb", "", true}, Case{"Walker.csb", "fly", false}}) {
    const std::string png = dir + "/view-" + c.file + "-" + c.anim + ".png";
    // An image left by an earlier run would make the failing case look as if it had written one.
    std::filesystem::remove(png);
    EXPECT_EQ(renderViewToPng(c.file, c.anim, png), c.ok) << c.file << " " << c.anim;
    // Existence is tested first because file_size throws when there is no file.
    EXPECT_EQ(std::filesystem::exists(png) && std::filesystem::file_size(png) > 1000, c.ok) << png;
  }
  EXPECT_EQ(log.errors.size(), 1u);  // the missing animation
  Renderer::instance().shutdown();
}

}  // namespace

namespace {

TEST_F(StudioTest, TheDocumentedExampleLoadsAndPlays) {
  LogCapture log;
  Node* root = add("Example.csb");
  // The rest uses the loaded tree, so a load error ends the test here. The message is built only
  // on failure, when the list has a front.
  ASSERT_TRUE(log.errors.empty()) << log.errors.front();
  RefPtr<Timeline> tl = StudioLoader::createTimeline("Example.csb");
  root->runAction(tl.get());
  std::vector<std::string> events;
  tl->setFrameEventCallFunc([&](const std::string& e) { events.push_back(e); });
  tl->play("attack", false);
  step(10);
  EXPECT_TRUE(root->getChildByPath("hero/body/highLight")->isVisible());
  EXPECT_EQ(events, std::vector<std::string>{"attack"});
  EXPECT_TRUE(renderViewToPng("Example.csb", "attack", ::testing::TempDir() + "/view-example.png"));
  Renderer::instance().shutdown();
}

}  // namespace
