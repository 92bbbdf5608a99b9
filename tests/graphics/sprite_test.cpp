// Sprites: placement, tint and opacity cascade, flips, rectangles.
#include "engine/graphics/Sprite.h"

#include "graphics_fixture.h"

namespace eng::test {
namespace {

// Four texels: red top-left, green top-right, blue bottom-left, white bottom-right.
Texture* corners() {
  // RGBA bytes with the top row first. The flip and rectangle tests depend on this order.
  const uint8_t p[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  return Renderer::instance().createTexture(2, 2, p);
}

TEST_F(GraphicsTest, SpriteSitsOnItsAnchorWithTheRectSize) {
  Sprite* s = Sprite::createWithTexture(solid(4, 4, {255, 255, 255, 255}), Rect(0, 0, 4, 4));
  s->setScale(5);  // 20x20 centred on (40, 30)
  s->setPosition(40, 30);
  scene->addChild(s);
  step();
  // Scaling leaves the content size at the 4x4 of the rectangle; only the drawn area grows, to x
  // from 30 to 50 and y from 20 to 40. The probes lie just inside and just outside those edges.
  EXPECT_EQ(s->getContentSize(), Size(4, 4));
  EXPECT_TRUE(near(px(31, 21), {255, 255, 255, 255}));
  EXPECT_TRUE(near(px(49, 39), {255, 255, 255, 255}));
  EXPECT_TRUE(near(px(29, 30), {0, 0, 0, 255}));
  EXPECT_TRUE(near(px(40, 41), {0, 0, 0, 255}));
}

struct CascadeCase {
  const char* name;
  bool cascadeOpacity, cascadeColor;
  uint8_t parentOpacity, spriteOpacity;
  Color3B parentColor, spriteColor;
  // The texture is white on a black background, so the pixel read is the product of tint and
  // opacity. Two opacities of 128 multiply to 128 * 128 / 255 = 64, and a parent (0, 255, 255)
  // over a sprite (255, 128, 255) gives (0, 128, 255).
  Pixel want;  // white texture over black
};

const CascadeCase kCascade[] = {
    {"own colour", false, false, 255, 255, Color3B::WHITE, {255, 0, 0}, {255, 0, 0, 255}},
    {"own opacity", false, false, 255, 128, Color3B::WHITE, {255, 255, 255}, {128, 128, 128, 255}},
    {"parent opacity without cascade", false, false, 64, 255, Color3B::WHITE, Color3B::WHITE, {255, 255, 255, 255}},
    {"parent opacity cascades", true, false, 128, 128, Color3B::WHITE, Color3B::WHITE, {64, 64, 64, 255}},
    {"parent colour cascades", false, true, 255, 255, {0, 255, 255}, {255, 128, 255}, {0, 128, 255, 255}},
    {"both", true, true, 128, 255, {255, 0, 0}, Color3B::WHITE, {128, 0, 0, 255}},
};

TEST_F(GraphicsTest, ColourAndOpacityCascadeShowInPixels) {
  for (const CascadeCase& c : kCascade) {
    SCOPED_TRACE(c.name);
    Node* parent = Node::create();
    // Both flags belong to the parent and decide whether its values reach the child. With them
    // off, a parent at opacity 64 leaves the sprite fully white.
    parent->setCascadeOpacityEnabled(c.cascadeOpacity);
    parent->setCascadeColorEnabled(c.cascadeColor);
    parent->setOpacity(c.parentOpacity);
    parent->setColor(c.parentColor);
    Sprite* s = Sprite::createWithTexture(solid(8, 8, {255, 255, 255, 255}));
    s->setOpacity(c.spriteOpacity);
    s->setColor(c.spriteColor);
    s->setPosition(20, 20);
    parent->addChild(s);
    scene->addChild(parent);
    step();
    EXPECT_TRUE(near(px(20, 20), c.want, 3));
    parent->removeFromParent();
  }
}

struct FlipCase {
  bool x, y;
  Pixel topLeft, bottomRight;
};

TEST_F(GraphicsTest, FlipsMirrorTheTexture) {
  const Pixel R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, Wh{255, 255, 255, 255};
  // Opposite corners are enough to tell the four cases apart. A flip in x swaps the columns, so
  // green comes to the top left and blue to the bottom right; a flip in y swaps the rows and gives
  // the reverse.
  const FlipCase cases[] = {{false, false, R, Wh}, {true, false, G, B}, {false, true, B, G}, {true, true, Wh, R}};
  RefPtr<Texture> t = corners();  // outlives the sprites of each round
  for (const FlipCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flip x " << c.x << " y " << c.y);
    Sprite* s = Sprite::createWithTexture(t.get());
    s->setScale(10);  // 20x20 centred on (30, 30)
    s->setPosition(30, 30);
    s->setFlippedX(c.x);
    s->setFlippedY(c.y);
    scene->addChild(s);
    step();
    // Each texel covers 10 units, with the borders between them at 30. The probes stay near the
    // outer corners, away from where neighbouring texels could mix.
    EXPECT_TRUE(near(px(22, 38), c.topLeft));
    EXPECT_TRUE(near(px(38, 22), c.bottomRight));
    s->removeFromParent();
  }
}

TEST_F(GraphicsTest, TextureRectPicksPartOfTheImage) {
  // The rectangle counts rows from the top of the image, so y = 0 with x = 1 is the top right
  // texel.
  Sprite* s = Sprite::createWithTexture(corners(), Rect(1, 0, 1, 1));  // the green texel
  s->setScale(6);
  s->setPosition(10, 10);
  scene->addChild(s);
  step();
  EXPECT_EQ(s->getContentSize(), Size(1, 1));
  EXPECT_TRUE(near(px(10, 10), {0, 255, 0, 255}));
}

TEST_F(GraphicsTest, RotationIsClockwise) {
  Texture* bar = solid(20, 2, {255, 255, 0, 255});
  Sprite* s = Sprite::createWithTexture(bar);
  s->setAnchorPoint(Vec2(0, 0.5f));
  s->setPosition(60, 50);
  s->setRotation(90);  // clockwise: the bar points down
  scene->addChild(s);
  step();
  // The anchor makes the left end the pivot, at (60, 50). A clockwise quarter turn takes the
  // 20-unit bar down to y = 30. The probe at (60, 60) would light up for a turn the other way, and
  // the one at (70, 50) for no turn at all.
  EXPECT_TRUE(near(px(60, 40), {255, 255, 0, 255}));
  EXPECT_TRUE(near(px(60, 60), {0, 0, 0, 255}));
  EXPECT_TRUE(near(px(70, 50), {0, 0, 0, 255}));
}

TEST_F(GraphicsTest, EmptyAndMissingSprites) {
  Sprite* empty = Sprite::create();
  EXPECT_EQ(empty->getContentSize(), Size());
  empty->setPosition(10, 10);
  scene->addChild(empty);
  Sprite* missing = Sprite::create("no/such/image.png");
  // A missing image still gives a usable node, an 8x8 magenta square, so callers get no null.
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getContentSize(), Size(8, 8));
  missing->setPosition(80, 80);
  scene->addChild(missing);
  step();
  EXPECT_TRUE(near(px(80, 80), {255, 0, 255, 255}));
  EXPECT_TRUE(near(px(10, 10), {0, 0, 0, 255}));
  // The one message comes from the missing image; a sprite made without a texture is a normal
  // state and logs nothing.
  EXPECT_EQ(logs.size(), 1u);
}

TEST_F(GraphicsTest, GlobalZDrawsAcrossTheTree) {
  Node* back = Node::create();
  Node* front = Node::create();
  scene->addChild(back, 0);
  scene->addChild(front, 1);
  Sprite* low = Sprite::createWithTexture(solid(10, 10, {255, 0, 0, 255}));
  Sprite* high = Sprite::createWithTexture(solid(10, 10, {0, 0, 255, 255}));
  low->setPosition(50, 50);
  high->setPosition(50, 50);
  high->setGlobalZOrder(100);  // in the back branch, yet drawn over everything
  back->addChild(high);
  front->addChild(low);
  step();
  // By tree order alone the front branch is drawn last and its red sprite would cover the blue
  // one.
  EXPECT_TRUE(near(px(50, 50), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace eng::test
