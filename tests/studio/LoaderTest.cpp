// Loading studio files: node kinds and properties, the root's content box,
// opacity cascade, references, and bad input (one log line, an empty node).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>

#include "StudioTest.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/studio/NodeId.h"
#include "engine/studio/StudioSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

using namespace eng;
using studiotest::LogCapture;
using studiotest::StudioTest;

namespace {

TEST_F(StudioTest, EveryKindLoadsAsItsNodeClassWithItsProperties) {
  LogCapture log;
  Node* root = add("Kinds.csb");
  // The streamed part is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();

  Node* plain = root->getChildByName("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getPosition(), Vec2(1, 2));
  EXPECT_FLOAT_EQ(plain->getRotationSkewX(), 30);
  EXPECT_FLOAT_EQ(plain->getScaleY(), 3);
  EXPECT_FLOAT_EQ(plain->getSkewY(), 5);
  EXPECT_EQ(plain->getLocalZOrder(), -1);
  EXPECT_EQ(plain->getOpacity(), 200);
  EXPECT_EQ(plain->getColor(), Color3B(0x10, 0x20, 0x30));
  EXPECT_EQ(plain->getTag(), 7);
  EXPECT_TRUE(plain->isCascadeOpacityEnabled());

  EXPECT_FLOAT_EQ(root->getChildByName("Bone_1")->getRotationSkewY(), 20);
  Node* size = root->getChildByName("size");
  EXPECT_EQ(size->getContentSize(), Size(50, 50));
  // The content size stays 50 by 50 and the scale supplies the rest: a factor of 2 makes the node
  // 100 wide.
  EXPECT_FLOAT_EQ(size->getScaleX() * 50, 100);

  // The casts check the class that was built. A node of the right name but another class gives
  // null, just as a missing name does.
  EXPECT_NE(dynamic_cast<StudioSprite*>(root->getChildByName("box")), nullptr);
  auto* text = dynamic_cast<ui::Text*>(root->getChildByName("Text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "荒村十一 遭遇强敌");
  EXPECT_FLOAT_EQ(text->getFontSize(), 28);
  auto* ok = dynamic_cast<ui::Button*>(root->getChildByName("ok"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->getTag(), 1000);
  EXPECT_TRUE(ok->isTouchEnabled());
  EXPECT_EQ(ok->getTitleText(), "OK");
  EXPECT_EQ(ok->getContentSize(), Size(80, 30));
  auto* agree = dynamic_cast<ui::CheckBox*>(root->getChildByName("agree"));
  ASSERT_NE(agree, nullptr);
  EXPECT_TRUE(agree->isSelected());
  auto* hp = dynamic_cast<ui::LoadingBar*>(root->getChildByName("hp"));
  ASSERT_NE(hp, nullptr);
  EXPECT_FLOAT_EQ(hp->getPercent(), 37.5f);
  EXPECT_EQ(hp->getDirection(), ui::LoadingBar::Direction::RIGHT);
  EXPECT_NE(dynamic_cast<ui::ImageView*>(root->getChildByName("icon")), nullptr);
  EXPECT_NE(dynamic_cast<ui::Layout*>(root->getChildByName("panel")), nullptr);
  // Checked only as a general widget: what matters for this node is that it takes touches.
  auto* tap = dynamic_cast<ui::Widget*>(root->getChildByName("tapArea"));
  ASSERT_NE(tap, nullptr);
  EXPECT_TRUE(tap->isTouchEnabled());
  auto* p1 = dynamic_cast<ParticleSystem*>(root->getChildByName("Particle_1"));
  ASSERT_NE(p1, nullptr);
  EXPECT_TRUE(p1->isStartAlphaGradient());
  EXPECT_EQ(p1->getPositionType(), ParticleSystem::PositionType::GROUPED);
  auto* soul = dynamic_cast<ParticleSystem*>(root->getChildByName("soul"));
  ASSERT_NE(soul, nullptr);
  EXPECT_EQ(soul->getTotalParticles(), 50);

  Node* nested = root->getChildByName("nested");
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->getPosition(), Vec2(300, 0));
  // The path continues into the tree of the referenced file, so nodes behind a reference are
  // reached like local ones.
  EXPECT_NE(nested->getChildByPath("body/arm"), nullptr);
}

TEST_F(StudioTest, RootWithoutSizeGetsTheUnionOfItsContent) {
  Node* root = add("Spread.csb");
  // The box must cover all the content, not just the part on the positive side of the origin: the
  // child "left" sits at a negative x, as the last check shows.
  EXPECT_FLOAT_EQ(root->getContentSize().width, 230);
  EXPECT_FLOAT_EQ(root->getContentSize().height, 50);
  root->setScale(0.5f);
  // Scaling leaves the content size at 230 and halves the bounding box, 230 * 0.5 = 115.
  EXPECT_FLOAT_EQ(root->getBoundingBox().size.width, 115);
  // Giving the root a size moved nothing.
  EXPECT_EQ(root->getChildByName("left")->convertToWorldSpaceAR(Vec2()), Vec2(-50, 0));
}

TEST_F(StudioTest, StudioNodesCascadeOpacityByDefault) {
  Node* root = add("Walker.csb");
  root->setOpacity(128);
  // The arm's own opacity is still 255, so 128 * 255 / 255 leaves it at the 128 of the root.
  EXPECT_EQ(root->getChildByPath("body/arm")->getDisplayedOpacity(), 128);
  root->getChildByPath("body/arm")->setOpacity(128);  // explicit leaf writes still count
  // Both factors now count: 128 * 128 / 255 is 64 in integer division.
  EXPECT_EQ(root->getChildByPath("body/arm")->getDisplayedOpacity(), 128 * 128 / 255);
}

TEST_F(StudioTest, AReferenceLoopLogsOnceAndEndsInAnEmptyNode) {
  LogCapture log;
  Node* a = add("LoopA.csb");
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("loop"), std::string::npos);
  EXPECT_NE(log.errors[0].find("LoopA.csb"), std::string::npos);
  // The loop is cut where LoopA.csb comes round again. The node for that second visit exists, so
  // paths and callers still find it, but it has no children.
  Node* innerA = a->getChildByPath("b/a");
  ASSERT_NE(innerA, nullptr);
  EXPECT_EQ(innerA->getChildrenCount(), 0u);
}

TEST_F(StudioTest, ReferencesCannotMultiplyATreeWithoutBound) {
  LogCapture log;
  // Each file is small, yet files that refer to one another several times multiply at every level.
  // The limit therefore has to count the nodes of the expanded tree, not those of a single file.
  RefPtr<Node> n = StudioLoader::createNode("Bomb1.csb");
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("beyond 100000 nodes"), std::string::npos) << log.errors[0];
}

TEST_F(StudioTest, AMissingFileGivesAnEmptyNodeAndAnEmptyTimeline) {
  LogCapture log;
  RefPtr<Node> n = StudioLoader::createNode("Nope/Nope.csb");
  ASSERT_NE(n.get(), nullptr);
  EXPECT_EQ(n->getChildrenCount(), 0u);
  RefPtr<Timeline> tl = StudioLoader::createTimeline("Nope/Nope.csb");
  ASSERT_NE(tl.get(), nullptr);
  // Playing an unknown name on the empty timeline must be harmless and add no error line; the
  // count below covers this call too.
  tl->play("stand", true);
  EXPECT_EQ(log.errors.size(), 1u);  // the second read of the same path is quiet
  EXPECT_NE(log.errors[0].find("Nope/Nope.csb"), std::string::npos);
}

// Puts every node inside the one before it: a depth of 2 gives two opening tags followed by two
// closing tags. This tests the nesting limit with few nodes.
std::string nested(int depth) {
  std::string s = "<studio version=\"1\">";
  for (int i = 0; i < depth; ++i) s += "<node>";
  for (int i = 0; i < depth; ++i) s += "</node>";
  return s + "</studio>";
}

// Builds one root with n direct children, n + 1 nodes in all. The tree stays shallow, so the limit
// on the number of nodes is met and not the one on depth.
std::string manyNodes(int n) {
  std::string s = "<studio version=\"1\"><node>";
  for (int i = 0; i < n; ++i) s += "<node/>";
  return s + "</node></studio>";
}

// The expected part is a short fragment, so a message can be reworded as long as it still names
// the offending element, attribute or rule.
struct BadCase {
  const char* what;
  std::string text;
  const char* expect;  // part of the log line
};

TEST_F(StudioTest, MalformedFilesGiveAnEmptyNodeAndOneLogLine) {
  const std::string head = "<studio version=\"1\">";
  // A file is refused as a whole, so a fault in the timeline also costs the node tree before it.
  // Some cases sit right at a rule's edge: two keys on frame 5 fail because frames must strictly
  // increase, event frame 11 lies one past a duration of 10, and "a/../../x.png" goes down one
  // folder but up two, which ends outside the asset folder.
  const BadCase cases[] = {
      {"empty", "", "XML"},
      {"not XML", "hello", "XML"},
      {"truncated", head + "<node name=\"a\"><sprite", "XML"},
      {"wrong top", "<scene/>", "<studio>"},
      {"no version", "<studio><node/></studio>", "version"},
      {"unknown element", head + "<node><blob/></node></studio>", "blob"},
      {"unknown attribute", head + "<node nmae=\"x\"/></studio>", "nmae"},
      {"bad number", head + "<node pos=\"1,abc\"/></studio>", "pos"},
      {"one number for a pair", head + "<node pos=\"1\"/></studio>", "pos"},
      {"nan", head + "<node rot=\"nan\"/></studio>", "rot"},
      {"absurd size", head + "<sprite size=\"1e9,1\"/></studio>", "size"},
      {"negative size", head + "<node size=\"-5,5\"/></studio>", "size"},
      {"bad colour", head + "<node color=\"#12345\"/></studio>", "color"},
      {"opacity range", head + "<node opacity=\"300\"/></studio>", "opacity"},
      {"bad bool", head + "<node visible=\"yes\"/></studio>", "visible"},
      {"slash in name", head + "<node name=\"a/b\"/></studio>", "/"},
      {"two roots", head + "<node/><node/></studio>", "second root"},
      {"shape in a plain node", head + "<node><rect/></node></studio>", "rect"},
      {"polygon of two points", head + "<sprite><polygon points=\"0,0 1,1\"/></sprite></studio>", "points"},
      {"particle without emitter", head + "<particle/></studio>", "emitter"},
      {"absurd particle count", head + "<particle><emitter max=\"99999999\"/></particle></studio>", "max"},
      {"ref without file", head + "<ref/></studio>", "file"},
      {"bad UTF-8", head + "<text text=\"\xff\xfe\"/></studio>", "UTF-8"},
      {"overlong UTF-8", head + "<text text=\"\xc0\xaf\"/></studio>", "UTF-8"},
      {"too deep", nested(100), "deep"},
      {"too many nodes", manyNodes(20001), "too many"},
      {"key frames out of order",
       head + "<node/><timeline><track property=\"position\"><key frame=\"5\" value=\"0,0\"/>"
              "<key frame=\"5\" value=\"1,1\"/></track></timeline></studio>",
       "frame 5"},
      {"unknown property", head + "<node/><timeline><track property=\"wobble\"><key frame=\"0\" value=\"0\"/></track></timeline></studio>",
       "wobble"},
      {"value of the wrong type",
       head + "<node/><timeline><track property=\"opacity\"><key frame=\"0\" value=\"0.5,1\"/></track></timeline></studio>",
       "value"},
      {"unknown ease",
       head + "<node/><timeline><track property=\"rotation\"><key frame=\"0\" value=\"0\" ease=\"wiggly\"/></track></timeline></studio>",
       "wiggly"},
      {"frame beyond duration", head + "<node/><timeline duration=\"10\"><event frame=\"11\" name=\"x\"/></timeline></studio>",
       "duration"},
      {"absurd frame", head + "<node/><timeline><event frame=\"999999999\" name=\"x\"/></timeline></studio>", "frame"},
      {"animation ends before it starts", head + "<node/><timeline><animation name=\"a\" start=\"5\" end=\"2\"/></timeline></studio>",
       "ends before"},
      {"repeated animation",
       head + "<node/><timeline><animation name=\"a\" start=\"0\" end=\"2\"/><animation name=\"a\" start=\"0\" end=\"3\"/></timeline></studio>",
       "repeats"},
      {"fps", head + "<node/><timeline fps=\"30\"/></studio>", "60"},
      {"absolute image", head + "<sprite image=\"/etc/hosts\"/></studio>", "absolute"},
      {"image out of the asset folder", head + "<sprite image=\"a/../../x.png\"/></studio>", "leads out"},
      {"button image out of the asset folder", head + "<button normal=\"../x.png\"/></studio>", "leads out"},
      {"absolute particle texture", head + "<particle><emitter texture=\"/tmp/x.png\"/></particle></studio>", "absolute"},
      {"absolute scene reference", head + "<ref file=\"/tmp/x.csb\"/></studio>", "absolute"},
      {"image key out of the asset folder",
       head + "<sprite/><timeline><track property=\"image\"><key frame=\"0\" value=\"../../x.png\"/></track></timeline></studio>",
       "leads out"},
  };
  for (const BadCase& c : cases) {
    // A fresh capture for each case keeps the count at one line per file; a second message caused
    // by the first fault would fail the case.
    LogCapture log;
    RefPtr<Node> n = StudioLoader::createNodeFromText(c.text, "bad.csb");
    // Callers may rely on a node even for unusable text, and the checks below dereference it, so a
    // null ends the test here.
    ASSERT_NE(n.get(), nullptr) << c.what;
    EXPECT_EQ(n->getChildrenCount(), 0u) << c.what;
    ASSERT_EQ(log.errors.size(), 1u) << c.what;
    EXPECT_NE(log.errors[0].find("bad.csb"), std::string::npos) << c.what << ": " << log.errors[0];
    EXPECT_NE(log.errors[0].find(c.expect), std::string::npos) << c.what << ": " << log.errors[0];
  }
}

// A symbolic link in the asset folder that leads out of it is not followed
// for an image a scene file names; one that stays inside is.
TEST_F(StudioTest, ImagesThroughLinksOutOfTheAssetFolderAreRefused) {
  namespace fs = std::filesystem;
  // The process id keeps test programs that run at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("velmora_links_" + std::to_string(::getpid()));
  fs::create_directories(root / "img");
  SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_EQ(IMG_SavePNG(px, (root / "img/red.png").c_str()), 0);
  SDL_FreeSurface(px);
  // Making the link does not touch its target. The path in the scene text, "img/escape.png", looks
  // harmless, so only resolving the link can show that it leaves the folder.
  fs::create_symlink("/etc/hostname", root / "img/escape.png");
  // A relative link target is resolved from the link's own folder, so this one leads to
  // img/red.png inside the root.
  fs::create_symlink("red.png", root / "img/alias.png");
  // The links must be judged against this folder, so the root is switched before any text is
  // loaded.
  FileUtils::setAssetRoot(root.string());
  // Stops inside the image attribute; each case below appends the path, the closing quote and the
  // end tags.
  const std::string head = "<studio version=\"1\"><sprite image=\"";
  {
    LogCapture log;
    RefPtr<Node> n = StudioLoader::createNodeFromText(head + "img/escape.png\"/></studio>", "link.csb");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("symbolic link"), std::string::npos) << log.errors[0];
  }
  {
    LogCapture log;
    RefPtr<Node> n = StudioLoader::createNodeFromText(head + "img/alias.png\"/></studio>", "alias.csb");
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    // The sprite names no size and takes that of the image, which also proves that the picture
    // behind the link was really read.
    EXPECT_EQ(n->getContentSize(), eng::Size(2, 2));  // the image's size
  }
  fs::remove_all(root);
}

// Among many tracks, a repeated (target, property) pair is refused with the
// line of the first; the same target with another property, or the same
// property on another target, is not a repeat.
TEST_F(StudioTest, RepeatedTracksAreFoundAmongMany) {
  // Four properties on the targets n0 to n14 give 60 different pairs. The value "1" used below is
  // valid for all four, so repetition is the only fault a file can have.
  const char* props[] = {"rotation", "opacity", "z", "visible"};
  // Builds the 60 distinct tracks and, when repeatOf is not negative, adds a copy of that track at
  // the end. With -1 the file is valid and serves as the control.
  auto file = [&](int repeatOf) {
    std::string t = "<studio version=\"1\"><timeline>\n";
    for (int i = 0; i < 60; ++i)
      t += "<track target=\"n" + std::to_string(i / 4) + "\" property=\"" + props[i % 4] +
           "\"><key frame=\"0\" value=\"1\"/></track>\n";
    if (repeatOf >= 0)
      t += "<track target=\"n" + std::to_string(repeatOf / 4) + "\" property=\"" + props[repeatOf % 4] +
           "\"><key frame=\"0\" value=\"1\"/></track>\n";
    return t + "</timeline></studio>";
  };
  {
    LogCapture log;
    RefPtr<Timeline> tl = StudioLoader::createTimelineFromText(file(-1), "many.csb");
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  }
  // Covers the first track, the last one and two in between, so a search that compares only
  // neighbours or misses an end would fail.
  for (int repeatOf : {0, 7, 33, 59}) {
    LogCapture log;
    RefPtr<Timeline> tl = StudioLoader::createTimelineFromText(file(repeatOf), "repeat.csb");
    ASSERT_EQ(log.errors.size(), 1u) << repeatOf;
    const std::string want = std::string("repeats the ") + props[repeatOf % 4] + " track of 'n" +
                             std::to_string(repeatOf / 4) + "' (first at line " + std::to_string(repeatOf + 2) + ")";
    EXPECT_NE(log.errors[0].find(want), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find("line 62"), std::string::npos) << log.errors[0];
  }
}

TEST_F(StudioTest, ErrorsNameTheLine) {
  LogCapture log;
  StudioLoader::createNodeFromText("<studio version=\"1\">\n<node>\n\n<node pos=\"x\"/></node></studio>", "lines.csb");
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("line 4"), std::string::npos) << log.errors[0];
}

}  // namespace
