// Compares pictures pixel by pixel (level shots before and after a change):
//
//   pixeldiff A.png B.png [A2.png B2.png ...]
//
// prints, for each pair, the largest difference of any channel (of 255), how
// many pixels differ at all, by more than 2 and by more than 8 levels, and
// the mean difference. Exits 1 when a pair differs in size or cannot be read.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

SDL_Surface* load(const char* path) {
  SDL_Surface* s = IMG_Load(path);
  if (!s) {
    std::fprintf(stderr, "pixeldiff: cannot read %s (%s)\n", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

bool compare(const char* a, const char* b) {
  SDL_Surface* x = load(a);
  SDL_Surface* y = load(b);
  bool ok = x && y && x->w == y->w && x->h == y->h;
  if (x && y && !ok) std::fprintf(stderr, "pixeldiff: %s is %dx%d, %s %dx%d\n", a, x->w, x->h, b, y->w, y->h);
  if (ok) {
    int worst = 0;
    long any = 0, over2 = 0, over8 = 0;
    double sum = 0;
    for (int row = 0; row < x->h; ++row) {
      const auto* p = static_cast<const uint8_t*>(x->pixels) + row * x->pitch;
      const auto* q = static_cast<const uint8_t*>(y->pixels) + row * y->pitch;
      for (int col = 0; col < x->w * 4; col += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c) {
          const int e = std::abs(int(p[col + c]) - int(q[col + c]));
          d = std::max(d, e);
          sum += e;
        }
        worst = std::max(worst, d);
        any += d > 0;
        over2 += d > 2;
        over8 += d > 8;
      }
    }
    std::printf("%s: max %d, pixels differing %ld, over 2 levels %ld, over 8 levels %ld, mean %.4f\n", b, worst, any,
                over2, over8, sum / (double(x->w) * x->h * 4));
  }
  if (x) SDL_FreeSurface(x);
  if (y) SDL_FreeSurface(y);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: pixeldiff A.png B.png [A2.png B2.png ...]\n");
    return 2;
  }
  bool ok = true;
  for (int i = 1; i + 1 < argc; i += 2) ok = compare(argv[i], argv[i + 1]) && ok;
  return ok ? 0 : 1;
}
