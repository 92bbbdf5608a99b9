// Textured quads land texel for texel, whichever way they are cut into triangles.
#include "render_fixture.h"

namespace eng::test {
namespace {

TEST_F(RenderTest, TexelsLandWhereTheyShould) {
  std::vector<uint8_t> px(4 * 4 * 4);
  for (int i = 0; i < 16; ++i) {
    px[i * 4 + 0] = uint8_t(i * 16);
    px[i * 4 + 1] = uint8_t(255 - i * 16);
    px[i * 4 + 2] = 0;
    px[i * 4 + 3] = 255;
  }
  Texture* t = r().createTexture(4, 4, px.data());
  const int layouts[2][6] = {{0, 1, 2, 0, 2, 3}, {1, 2, 3, 3, 0, 1}};
  for (int scale : {1, 4})
    for (const auto& idx : layouts) {
      SCOPED_TRACE(::testing::Message() << "scale " << scale << " layout " << idx[0]);
      const float s = 4.f * scale;
      Color4B w{255, 255, 255, 255};
      Vertex v[4] = {{8, 8, w, 0, 1}, {8 + s, 8, w, 1, 1}, {8 + s, 8 + s, w, 1, 0}, {8, 8 + s, w, 0, 0}};
      r().beginFrame({0, 0, 255, 255});
      r().submit(0, t, v, 4, idx, 6);
      r().endFrame();
      for (int ty = 0; ty < 4; ++ty)
        for (int tx = 0; tx < 4; ++tx) {
          int i = ty * 4 + tx;
          // Texel row 0 is the top: design y counts up from the quad's bottom.
          Pixel got = frameAt(8 + tx * scale + scale / 2.f, 8 + (3 - ty) * scale + scale / 2.f);
          EXPECT_TRUE(near(got, {i * 16, 255 - i * 16, 0, 255}, 1)) << "texel " << tx << "," << ty;
        }
      EXPECT_TRUE(near(frameAt(7, 7), {0, 0, 255, 255}));
      EXPECT_TRUE(near(frameAt(8 + s, 8 + s), {0, 0, 255, 255}));
    }
}

}  // namespace
}  // namespace eng::test
