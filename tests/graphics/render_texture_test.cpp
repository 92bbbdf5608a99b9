// Render textures: drawing a scene into a target and showing it upright.
#include "engine/graphics/RenderTexture.h"

#include "graphics_fixture.h"

namespace eng::test {
namespace {

// A picture that tells up from down: red top half, blue bottom half of a 40x40 square at (0, 0).
Node* upDownPicture() {
  Node* root = Node::create();
  auto* top = LayerColor::create({255, 0, 0, 255}, 40, 20);
  top->setPosition(0, 20);
  auto* bottom = LayerColor::create({0, 0, 255, 255}, 40, 20);
  root->addChild(top);
  root->addChild(bottom);
  return root;
}

TEST_F(GraphicsTest, RenderTextureSpriteShowsThePictureUpright) {
  RenderTexture* rt = RenderTexture::create(40, 40);
  ASSERT_NE(rt, nullptr);
  rt->beginWithClear(0, 0, 0, 0);
  rt->renderNode(upDownPicture());
  rt->end();

  // The node shows its (vertically flipped) sprite, centred on its position.
  rt->setPosition(30, 50);
  scene->addChild(rt);
  // A sprite made from the texture and flipped, as the game does.
  Sprite* copy = Sprite::createWithTexture(rt->getTexture());
  copy->setFlippedY(true);
  copy->setPosition(90, 50);
  scene->addChild(copy);
  step();
  EXPECT_TRUE(rt->getSprite()->isFlippedY());
  for (float x : {30.f, 90.f}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(near(px(x, 65), {255, 0, 0, 255}));
    EXPECT_TRUE(near(px(x, 35), {0, 0, 255, 255}));
    EXPECT_TRUE(near(px(x, 75), {0, 0, 0, 255}));
  }
}

TEST_F(GraphicsTest, SnapshotOfTheRunningSceneAndAStripOfIt) {
  auto* sky = LayerColor::create({0, 255, 0, 255}, W, H);
  auto* ground = LayerColor::create({255, 255, 0, 255}, W, 16);
  scene->addChild(sky);
  scene->addChild(ground);
  step();

  // The whole scene, as the pause picture does.
  RenderTexture* shot = RenderTexture::create(W, H);
  shot->beginWithClear(0, 0, 0, 0);
  shot->renderNode(scene.get());
  shot->end();
  // The bottom strip of the scene, cut as a rectangle from the first stored rows.
  Sprite* strip = Sprite::createWithTexture(shot->getTexture(), Rect(0, 0, W, 16));
  strip->setFlippedY(true);
  EXPECT_EQ(strip->getContentSize(), Size(W, 16));

  sky->removeFromParent();
  ground->removeFromParent();
  strip->setAnchorPoint(Vec2(0, 0));
  strip->setPosition(0, 60);
  scene->addChild(strip);
  step();
  EXPECT_TRUE(near(px(10, 68), {255, 255, 0, 255}));
  EXPECT_TRUE(near(px(10, 77), {0, 0, 0, 255}));
  EXPECT_TRUE(near(px(10, 20), {0, 0, 0, 255}));
}

TEST_F(GraphicsTest, VirtualViewportShrinksTheSceneIntoTheTarget) {
  RenderTexture* rt = RenderTexture::create(32, 24);
  rt->setVirtualSize(Size(W, H));  // the whole design area, a quarter of the size
  rt->beginWithClear(0, 0, 0, 1);
  auto* corner = LayerColor::create({255, 0, 255, 255}, 64, 48);  // the bottom-left quarter
  rt->renderNode(corner);
  rt->end();
  int w = 0, h = 0;
  auto p = Renderer::instance().readTexturePixels(rt->getTexture(), &w, &h);
  EXPECT_TRUE(near(at(p, w, 2, 2), {255, 0, 255, 255}));    // stored bottom first
  EXPECT_TRUE(near(at(p, w, 15, 11), {255, 0, 255, 255}));
  EXPECT_TRUE(near(at(p, w, 17, 2), {0, 0, 0, 255}));
  EXPECT_TRUE(near(at(p, w, 2, 13), {0, 0, 0, 255}));
}

TEST_F(GraphicsTest, RenderTextureCallsOutOfOrderAreHarmless) {
  RenderTexture* rt = RenderTexture::create(8, 8);
  rt->end();
  rt->renderNode(Node::create());
  rt->begin();
  rt->begin();
  rt->end();
  EXPECT_EQ(logs.size(), 3u);
  EXPECT_EQ(Renderer::instance().targetDepth(), 0);
  EXPECT_EQ(RenderTexture::create(0, 8), nullptr);
}

}  // namespace
}  // namespace eng::test
