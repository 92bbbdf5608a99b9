// Text to texture: UTF-8 with Chinese through the CJK font.
#include <filesystem>

#include "engine/render/TextRaster.h"

#include "render_fixture.h"

namespace eng::test {
namespace {

int inkedPixels(Renderer& r, Texture* t) {
  int w = 0, h = 0;
  auto px = r.readTexturePixels(t, &w, &h);
  int n = 0;
  for (size_t i = 3; i < px.size(); i += 4) n += px[i] > 128;
  return n;
}

TEST_F(RenderTest, ChineseTextHasSizeAndInk) {
  TextStyle st;
  st.size = 32;
  Texture* t = renderText("荒村十一 遭遇强敌", st);
  ASSERT_NE(t, nullptr);
  EXPECT_GT(t->width(), 8 * 24);  // eight wide glyphs and a space
  EXPECT_GE(t->height(), 30);
  EXPECT_GT(inkedPixels(r(), t), 300);
  EXPECT_TRUE(logs.empty());
}

TEST_F(RenderTest, LinesAndSizes) {
  TextStyle st;
  st.size = 20;
  Texture* one = renderText("Velmora", st);
  Texture* two = renderText("Velmora\n遭遇", st);
  st.size = 40;
  Texture* big = renderText("Velmora", st);
  ASSERT_TRUE(one && two && big);
  EXPECT_GT(two->height(), one->height() * 3 / 2);
  EXPECT_GT(big->width(), one->width() * 3 / 2);
  EXPECT_EQ(renderText("", st), nullptr);
}

// One font serves every size: a text comes out the same to the pixel
// whether its size is the first the font is opened at or comes back after others.
TEST_F(RenderTest, ATextLooksTheSameAfterTextsOfOtherSizes) {
  struct Case {
    const char* text;
    float size;
  };
  const Case cases[] = {{"荒村十一", 40}, {"酒", 16}, {"Velmora 遭遇", 24}, {"剑气不足！", 34}};
  auto pixels = [&](const Case& c) {
    TextStyle st;
    st.size = c.size;
    RefPtr<Texture> t = renderText(c.text, st);
    int w = 0, h = 0;
    auto px = t ? r().readTexturePixels(t.get(), &w, &h) : std::vector<uint8_t>{};
    px.push_back(uint8_t(w)), px.push_back(uint8_t(h));
    return px;
  };
  std::vector<std::vector<uint8_t>> first;
  for (const Case& c : cases) {
    clearFontCache();
    first.push_back(pixels(c));
    EXPECT_GT(first.back().size(), 2u) << c.text;
  }
  clearFontCache();  // one font now, switched from size to size, largest last
  for (size_t k : {1, 2, 3, 0}) EXPECT_EQ(pixels(cases[k]), first[k]) << cases[k].text;
  EXPECT_TRUE(logs.empty());
}

// A text drawn again in the same style is the texture drawn before; any
// difference of style is a texture of its own.
TEST_F(RenderTest, TheSameTextInTheSameStyleIsDrawnOnce) {
  TextStyle st;
  st.size = 16;
  RefPtr<Texture> wine = renderText("酒", st);
  ASSERT_NE(wine, nullptr);
  EXPECT_EQ(renderText("酒", st), wine.get());
  struct Case {
    const char* what;
    TextStyle style;
    const char* text;
  };
  TextStyle bigger = st, left = st, wrapped = st;
  bigger.size = 17;
  left.align = TextAlign::LEFT;
  wrapped.wrapWidth = 100;
  const Case others[] = {{"size", bigger, "酒"}, {"alignment", left, "酒"}, {"wrap", wrapped, "酒"}, {"text", st, "酒 "}};
  for (const Case& c : others) EXPECT_NE(renderText(c.text, c.style), wine.get()) << c.what;
  clearFontCache();
  EXPECT_NE(renderText("酒", st), wine.get());
}

TEST_F(RenderTest, MissingFontFallsBackWithOneLine) {
  TextStyle st;
  st.fontFile = "fonts/NoSuchFont.ttf";
  EXPECT_NE(renderText("遭遇", st), nullptr);
  EXPECT_NE(renderText("强敌", st), nullptr);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("NoSuchFont.ttf"), std::string::npos);
  EXPECT_FALSE(resolveFontFile("").empty());
}

// Scene files name a system font by its bare file name (asset paths must stay
// relative): it is found in the system's TrueType folders.
TEST_F(RenderTest, ABareFontNameIsFoundInTheSystemFonts) {
  const std::string wqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  if (!std::filesystem::exists(wqy)) GTEST_SKIP() << "no WenQuanYi font here";
  EXPECT_EQ(resolveFontFile("wqy-microhei.ttc"), wqy);
  EXPECT_TRUE(logs.empty());
}

}  // namespace
}  // namespace eng::test
