// Labels: Chinese text through the CJK font, size, colour, anchor.
#include "engine/graphics/Label.h"

#include "graphics_fixture.h"

namespace eng::test {
namespace {


TEST_F(GraphicsTest, ChineseLabelHasSizeAndDrawsPixels) {
  Label* l = Label::create("荒村十一 遭遇强敌", "", 12);
  ASSERT_NE(l, nullptr);
  Size s = l->getContentSize();
  // Eight full-width characters of at least 10 units each. The upper bound below keeps the text
  // inside the frame, or the measured edges would be cut off.
  EXPECT_GT(s.width, 8 * 10);
  EXPECT_GT(s.height, 10);
  EXPECT_LT(s.width, W);
  l->setPosition(W / 2.f, H / 2.f);
  l->setTextColor({255, 200, 0, 255});
  scene->addChild(l);
  step();
  int w = 0, h = 0, ink = 0, offColour = 0;
  float minX = W, maxX = 0;
  auto p = Renderer::instance().readPixels(&w, &h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Pixel q = at(p, w, x, y);
      if (q.r < 128) continue;
      ++ink;
      minX = std::min(minX, float(x));
      maxX = std::max(maxX, float(x));
      // Over black, a partly covered edge pixel keeps the text's ratio of green to red, 200 to
      // 255. Cross-multiplying checks that without division, with room for 8 levels of green: red
      // 128 with green 100 gives 25500 against 25600.
      offColour += q.b > 10 || std::abs(q.g * 255 - q.r * 200) > 255 * 8;
    }
  EXPECT_GT(ink, 100);
  EXPECT_EQ(offColour, 0);
  EXPECT_NEAR((minX + maxX) / 2, W / 2.f, 4);  // centred on its position
  EXPECT_TRUE(logs.empty());
}

TEST_F(GraphicsTest, LabelFollowsItsStringAndSize) {
  Label* l = Label::create("A", "", 20);
  Size one = l->getContentSize();
  l->setString("AAAA");
  // The label is not in the scene and no frame is run, so each setter must update the size by
  // itself.
  EXPECT_GT(l->getContentSize().width, one.width * 3);
  l->setFontSize(40);
  EXPECT_GT(l->getContentSize().height, one.height * 3 / 2);
  l->setString("");
  EXPECT_EQ(l->getContentSize(), Size());
  l->setString("第一行\n第二行");
  EXPECT_GT(l->getContentSize().height, 70);
}

TEST_F(GraphicsTest, LabelOpacityAndHidden) {
  Label* l = Label::create("遭遇强敌", "", 24);
  l->setPosition(64, 48);
  scene->addChild(l);
  step();
  int full = lit();
  EXPECT_GT(full, 100);
  l->setOpacity(0);
  step();
  EXPECT_EQ(lit(), 0);
  // Full opacity is restored first, so that the empty frame below can only come from hiding.
  l->setOpacity(255);
  l->setVisible(false);
  step();
  EXPECT_EQ(lit(), 0);
}

}  // namespace
}  // namespace eng::test
