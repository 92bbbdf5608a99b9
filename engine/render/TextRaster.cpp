#include "engine/render/TextRaster.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;
const char* const kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Where a font named by its bare file name is looked for when the assets do
// not carry it: the system's TrueType folders (one level of family folders).
const char* const kSystemFontDir = "/usr/share/fonts/truetype";

bool isFile(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

// A font file of that bare name in the system's font folders, or "".
std::string systemFont(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return "";
  std::error_code ec;
  for (fs::directory_iterator it(kSystemFontDir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path() / name;
    if (isFile(p.string())) return p.string();
  }
  return "";
}

std::string firstAssetFont() {
  std::error_code ec;
  fs::path dir = FileUtils::fullPath("fonts");
  std::vector<std::string> found;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end());
  return found.empty() ? "" : found.front();
}

// Code points of a UTF-8 string (malformed bytes are skipped).
std::vector<uint32_t> codePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      ++i;
      continue;
    }
    uint32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

class FontCache {
 public:
  static FontCache& instance() {
    static FontCache c;
    return c;
  }
  ~FontCache() { clear(); }

  // The file's font set to `size` pixels. One font is opened per file and
  // its size switched: each open parses the file's tables and builds its
  // shaper again, a size change only scales (and drops the glyphs cached at
  // the old size; the battle's texts keep to a few sizes, the labels that
  // change while it runs to one).
  TTF_Font* get(const std::string& path, int size) {
    if (path.empty()) return nullptr;
    auto it = fonts_.find(path);
    if (it != fonts_.end()) {
      Open& o = it->second;
      if (o.font && o.size != size) {
        if (TTF_SetFontSize(o.font, size) != 0) {
          warnOnce(path + "@" + std::to_string(size), "font size " + std::to_string(size) + " refused: " + path + " (" + TTF_GetError() + ")");
          return nullptr;
        }
        o.size = size;
      }
      return o.font;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) {
      warnOnce("SDL_ttf", std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
      return nullptr;
    }
    TTF_Font* f = nullptr;
    if (const FileMap* m = mapped(path)) f = TTF_OpenFontIndexRW(SDL_RWFromConstMem(m->data, int(m->size)), 1, size, 0);
    else f = TTF_OpenFontIndex(path.c_str(), size, 0);
    if (!f) warnOnce(path, "font cannot be opened: " + path + " (" + TTF_GetError() + ")");
    fonts_[path] = {f, size};  // a failure is remembered too
    return f;
  }

  void warnOnce(const std::string& key, const std::string& msg) {
    if (warned_.insert(key).second) logError("%s", msg.c_str());
  }

  void clear() {
    for (auto& [k, o] : fonts_)
      if (o.font) TTF_CloseFont(o.font);
    fonts_.clear();
    if (TTF_WasInit()) TTF_Quit();
    for (auto& [k, m] : maps_)
      if (m.data) munmap(m.data, m.size);
    maps_.clear();
  }

 private:
  // A font file mapped into memory once for every size opened from it:
  // FreeType then reads its tables and glyphs from memory, not through a
  // read and a seek per access. Null when it cannot be mapped.
  struct FileMap {
    void* data = nullptr;
    size_t size = 0;
  };
  const FileMap* mapped(const std::string& path) {
    auto it = maps_.find(path);
    if (it == maps_.end()) {
      FileMap m;
      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      struct stat st;
      if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1 << 30)) {
        void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) m = {p, size_t(st.st_size)};
      }
      if (fd >= 0) close(fd);
      it = maps_.emplace(path, m).first;
    }
    return it->second.data ? &it->second : nullptr;
  }
  std::map<std::string, FileMap> maps_;
  struct Open {
    TTF_Font* font = nullptr;
    int size = 0;  // what it is set to now
  };
  std::map<std::string, Open> fonts_;
  std::set<std::string> warned_;
};

bool provides(TTF_Font* f, const std::vector<uint32_t>& cps) {
  for (uint32_t cp : cps)
    if (cp > ' ' && !TTF_GlyphIsProvided32(f, cp)) return false;
  return true;
}

}  // namespace

std::string resolveFontFile(const std::string& fontFile) {
  if (!fontFile.empty()) {
    if (fontFile[0] == '/' && isFile(fontFile)) return fontFile;
    if (FileUtils::exists(fontFile)) return FileUtils::fullPath(fontFile);
    if (FileUtils::exists("fonts/" + fontFile)) return FileUtils::fullPath("fonts/" + fontFile);
    if (std::string sys = systemFont(fontFile); !sys.empty()) return sys;
    FontCache::instance().warnOnce(fontFile, "font not found: " + fontFile + " (using the default font)");
  }
  std::string f = firstAssetFont();
  if (!f.empty()) return f;
  if (isFile(kCjkFont)) return kCjkFont;
  FontCache::instance().warnOnce("<default>", std::string("no font found (looked in fonts/ and ") + kCjkFont + ")");
  return "";
}

namespace {
// What each font name resolves to, per asset root: the lookups walk folders,
// and every text drawn asks again.
std::map<std::string, std::string>& resolvedFonts() {
  static std::map<std::string, std::string> m;
  return m;
}
const std::string& resolvedFont(const std::string& fontFile) {
  const std::string key = FileUtils::assetRoot() + '\n' + fontFile;
  auto it = resolvedFonts().find(key);
  if (it == resolvedFonts().end()) it = resolvedFonts().emplace(key, resolveFontFile(fontFile)).first;
  return it->second;
}
}  // namespace

namespace {
// The last texts drawn, by what they show: the same words in the same style
// (several enemies' labels, a tip shown again) are drawn once. Textures do
// not change once made, so labels share them.
class DrawnTexts {
 public:
  static DrawnTexts& instance() {
    static DrawnTexts d;
    return d;
  }
  Texture* find(const std::string& key) const {
    auto it = kept_.find(key);
    return it == kept_.end() ? nullptr : it->second.get();
  }
  void keep(const std::string& key, Texture* t) {
    if (order_.size() >= kKept) {
      kept_.erase(order_.front());
      order_.pop_front();
    }
    kept_[key] = t;
    order_.push_back(key);
  }
  void clear() {
    kept_.clear();
    order_.clear();
  }

 private:
  static constexpr size_t kKept = 64;
  std::unordered_map<std::string, RefPtr<Texture>> kept_;
  std::deque<std::string> order_;
};
}  // namespace

Texture* renderText(const std::string& utf8, const TextStyle& style) {
  if (utf8.empty()) return nullptr;
  int size = std::clamp(int(std::lround(style.size)), 1, 512);
  const std::string& fontPath = resolvedFont(style.fontFile);
  std::string key = fontPath;
  key += '\n' + std::to_string(size) + '\n' + std::to_string(int(style.align)) + '\n' + std::to_string(style.wrapWidth) + '\n';
  key += utf8;
  if (Texture* drawn = DrawnTexts::instance().find(key)) return drawn;
  FontCache& cache = FontCache::instance();
  TTF_Font* font = cache.get(fontPath, size);
  auto cps = codePoints(utf8);
  if (!font || !provides(font, cps)) {
    TTF_Font* cjk = isFile(kCjkFont) ? cache.get(kCjkFont, size) : nullptr;
    if (cjk && (!font || provides(cjk, cps))) font = cjk;
  }
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, style.align == TextAlign::LEFT     ? TTF_WRAPPED_ALIGN_LEFT
                                : style.align == TextAlign::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                  Uint32(std::max(0, style.wrapWidth)));
  if (!s) {
    cache.warnOnce("render:" + utf8, std::string("text cannot be drawn: ") + TTF_GetError());
    return nullptr;
  }
  Texture* t = Texture::createFromSurface(s);
  DrawnTexts::instance().keep(key, t);
  return t;
}

void clearFontCache() {
  DrawnTexts::instance().clear();
  FontCache::instance().clear();
  resolvedFonts().clear();
}

}  // namespace eng
