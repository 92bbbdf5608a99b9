// The include layering: every `#include "..."` under engine/ and the game
// folders must follow an arrow the layering allows (docs/architecture.md).
//
// Engine: engine/X may include its own module and the engine modules it
// depends on in engine/CMakeLists.txt (read from that file, transitively),
// never a game folder. Game: the matrix below, bottom to top.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every path in these tests starts here, and the file names in Include are relative to it, which
// is why a first path part can be read as a layer.
const fs::path kRoot = VELMORA_SOURCE;

// A game folder and the game folders it may include besides itself (and engine/).
struct GameLayer {
  const char* folder = "";
  // Taken as written, never followed further: a row must spell out each folder it may reach, even
  // one that a listed folder may already include.
  std::vector<std::string> mayInclude = {};
};

// Order matters only to the reader, since check looks up the including folder's row alone.
// "common" and "app" name each other, so those two count as one level. The last test also takes
// its list of folders to scan from here, so a folder without a row is not scanned.
const std::vector<GameLayer> kGameLayers = {
    {.folder = "audio", .mayInclude = {}},
    {.folder = "common", .mayInclude = {"audio", "app"}},
    {.folder = "app", .mayInclude = {"common", "audio"}},
    {.folder = "enemies", .mayInclude = {"common", "app", "audio"}},
    {.folder = "mechanisms", .mayInclude = {"enemies", "common", "app", "audio"}},
    {.folder = "swords", .mayInclude = {"mechanisms", "enemies", "common", "app", "audio"}},
    {.folder = "hud", .mayInclude = {"swords", "mechanisms", "enemies", "common", "app", "audio"}},
    {.folder = "battle", .mayInclude = {"hud", "swords", "mechanisms", "enemies", "common", "app", "audio"}},
    {.folder = "screens", .mayInclude = {"battle", "hud", "swords", "mechanisms", "enemies", "common", "app", "audio"}},
};

// A file that cannot be opened yields "", not an error; for the build file that means an empty
// module table.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Splits at any whitespace, line breaks included, so a CMake list may run over several lines.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Engine module -> its folders, and module -> the engine modules it links.
struct EngineModules {
  std::map<std::string, std::string> moduleOfFolder;  // "engine/actions" -> "engine_scene"
  // Every module read has an entry, with an empty set if it links no engine module.
  std::map<std::string, std::set<std::string>> deps;  // direct, engine modules only
};

EngineModules readEngineModules(const fs::path& cmakeFile) {
  std::string text = readText(cmakeFile);
  // Comments go first, because a ")" inside one would end the argument match below too early and
  // its words would be taken for folders.
  text = std::regex_replace(text, std::regex("#[^\n]*"), "");
  EngineModules m;
  // For "vel_module(engine_a DIRS engine/x engine/y DEPS engine_b zlib)" the groups are
  // "engine_a", the two folders, and "engine_b zlib". The folder part is lazy so that it stops at
  // DEPS; without DEPS the third group is empty and adds nothing.
  const std::regex call(R"(vel_module\s*\(\s*(\w+)\s+DIRS([^)]*?)(?:\bDEPS([^)]*))?\))");
  for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
    const std::string name = (*it)[1];
    for (const std::string& dir : words((*it)[2])) m.moduleOfFolder[dir] = name;
    auto& d = m.deps[name];
    // Only names that begin with "engine_" are kept, so other libraries in the list never become
    // arrows.
    for (const std::string& dep : words((*it)[3]))
      if (dep.rfind("engine_", 0) == 0) d.insert(dep);
  }
  return m;
}

// Walks the dependencies with a work list. The module itself is in the result, which is what
// allows includes within a module. A name is queued only when first seen, so a cycle still ends.
std::set<std::string> closure(const EngineModules& m, const std::string& module) {
  std::set<std::string> seen{module};
  std::vector<std::string> todo{module};
  while (!todo.empty()) {
    const std::string at = todo.back();
    todo.pop_back();
    const auto it = m.deps.find(at);
    // A name without an entry stays in the result but leads nowhere.
    if (it == m.deps.end()) continue;
    for (const std::string& d : it->second)
      if (seen.insert(d).second) todo.push_back(d);
  }
  return seen;
}

// The folder an included path or a source file belongs to, as the layering
// counts it: "engine/<folder>" inside the engine, else the top folder.
std::string layerOf(const std::string& path) {
  // "engine/render/Renderer.cpp" gives "engine/render" and "screens/LevelLayer.cpp" gives
  // "screens". A path with no slash, or a file directly in engine/, has no layer and gives "".
  const size_t a = path.find('/');
  if (a == std::string::npos) return "";
  const std::string top = path.substr(0, a);
  if (top != "engine") return top;
  const size_t b = path.find('/', a + 1);
  return b == std::string::npos ? "" : path.substr(0, b);
}

struct Include {
  std::string file;  // relative to the tree
  int line = 0;
  // The text between the quotes, unresolved; check decides what a bare name refers to.
  std::string target;
};

std::vector<Include> includesUnder(const std::string& folder) {
  std::vector<Include> out;
  // Anchored at the line start, so an include behind "//" is not counted, and angle brackets do
  // not match. The backslash before the last quote keeps the raw string from ending at that point.
  const std::regex inc(R"(^\s*#\s*include\s*"([^"]+)\")");
  // The directory iterator would throw on a missing folder; an empty list is returned instead, and
  // the count in the last test guards against finding nothing.
  if (!fs::exists(kRoot / folder)) return out;
  for (const auto& e : fs::recursive_directory_iterator(kRoot / folder)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".c" && ext != ".inc") continue;
    std::ifstream in(e.path());
    // Forward slashes on every platform, as layerOf searches for them.
    const std::string rel = fs::relative(e.path(), kRoot).generic_string();
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      std::smatch m;
      if (std::regex_search(line, m, inc)) out.push_back({rel, n, m[1]});
    }
  }
  return out;
}

// The arrows the layering allows, from a source file's folder.
class Matrix {
 public:
  explicit Matrix(EngineModules engine) : m_engine(std::move(engine)) {
    for (const GameLayer& g : kGameLayers) {
      auto& to = m_game[g.folder];
      // The folder itself goes in first, so that includes within it pass.
      to = {g.folder};
      to.insert(g.mayInclude.begin(), g.mayInclude.end());
    }
  }

  // "" when the include is allowed, else why not.
  std::string check(const Include& inc) const {
    const std::string from = layerOf(inc.file);
    // A bare name is a file beside the includer.
    const std::string target = inc.target.find('/') == std::string::npos
                                   ? fs::path(inc.file).parent_path().generic_string() + "/" + inc.target
                                   : inc.target;
    // For "battle/GameManager.cpp" including "GameManager.h", the target becomes
    // "battle/GameManager.h" and the layer "battle".
    const std::string to = layerOf(target);
    if (from.rfind("engine/", 0) == 0) {
      const auto mf = m_engine.moduleOfFolder.find(from);
      const auto mt = m_engine.moduleOfFolder.find(to);
      if (mf == m_engine.moduleOfFolder.end()) return from + " is in no engine module";
      // Reached for game folders and for engine paths outside any module. A target without a layer
      // is reported by its whole path.
      if (mt == m_engine.moduleOfFolder.end()) return "the engine includes " + (to.empty() ? target : to);
      if (closure(m_engine, mf->second).count(mt->second)) return "";
      return mf->second + " does not depend on " + mt->second;
    }
    // Game code may use any engine folder; this is decided before the including folder is looked
    // up.
    if (to.rfind("engine/", 0) == 0) return "";
    const auto allowed = m_game.find(from);
    if (allowed == m_game.end()) return from + " is no game folder";
    if (allowed->second.count(to)) return "";
    return from + " may not include " + (to.empty() ? target : to);
  }

 private:
  EngineModules m_engine;
  std::map<std::string, std::set<std::string>> m_game;
};

Matrix theMatrix() { return Matrix(readEngineModules(kRoot / "engine/CMakeLists.txt")); }

}  // namespace

TEST(IncludeMatrix, EveryModuleIsReadFromTheEngineBuild) {
  const EngineModules m = readEngineModules(kRoot / "engine/CMakeLists.txt");
  for (const auto& e : fs::directory_iterator(kRoot / "engine")) {
    if (!e.is_directory()) continue;
    EXPECT_TRUE(m.moduleOfFolder.count("engine/" + e.path().filename().string()))
        << e.path() << " belongs to no vel_module";
  }
  // Three fixed facts about the parsed table: a folder maps to a module of another name, studio
  // reaches core, and render does not reach scene. A missing folder makes at() throw, which fails
  // the test.
  EXPECT_EQ(m.moduleOfFolder.at("engine/actions"), "engine_scene");
  EXPECT_TRUE(closure(m, "engine_studio").count("engine_core"));
  EXPECT_FALSE(closure(m, "engine_render").count("engine_scene"));
}

// check works on path strings alone, so these files are never opened; only the module table comes
// from the real build file.
TEST(IncludeMatrix, TellsAllowedFromForbiddenArrows) {
  const Matrix matrix = theMatrix();
  struct Case {
    const char* file;
    const char* target;
    bool allowed;
  };
  for (const Case& c : {
           Case{"engine/render/Renderer.cpp", "engine/core/Log.h", true},
           Case{"engine/studio/StudioLoader.cpp", "engine/ui/Widget.h", true},
           Case{"engine/studio/StudioLoader.cpp", "engine/core/Ref.h", true},  // through ui and scene
           Case{"engine/render/Renderer.cpp", "engine/scene/Node.h", false},   // upwards
           Case{"engine/audio/Bank.cpp", "engine/storage/KeyValueStore.h", false},
           Case{"engine/core/Log.cpp", "common/GameKinds.h", false},
           Case{"app/AppDelegate.cpp", "common/GameKinds.h", true},
           Case{"common/GameMessages.cpp", "app/GlobalOperationsManager.h", true},
           Case{"screens/LevelLayer.cpp", "battle/GameManager.h", true},
           Case{"swords/Hero.cpp", "enemies/EnemyHpBar.h", true},
           Case{"enemies/JumpMonster.cpp", "battle/GameManager.h", false},
           Case{"common/GameMessages.h", "enemies/EnemyManager.h", false},
           Case{"hud/MainScreenUILayer.cpp", "screens/GamePauseLayer.h", false},
           Case{"audio/SoundEngine.cpp", "common/GameKinds.h", false},
           Case{"battle/GameManager.cpp", "GameManager.h", true},  // beside the includer
       })
    EXPECT_EQ(matrix.check({c.file, 1, c.target}).empty(), c.allowed) << c.file << " -> " << c.target;
}

TEST(IncludeMatrix, EveryIncludeFollowsAnAllowedArrow) {
  const Matrix matrix = theMatrix();
  // The engine is scanned as one tree, since layerOf splits it into its folders.
  std::vector<std::string> folders{"engine"};
  for (const GameLayer& g : kGameLayers) folders.emplace_back(g.folder);
  size_t seen = 0;
  for (const std::string& folder : folders) {
    for (const Include& inc : includesUnder(folder)) {
      ++seen;
      const std::string why = matrix.check(inc);
      EXPECT_TRUE(why.empty()) << inc.file << ":" << inc.line << ": #include \"" << inc.target << "\": " << why;
    }
  }
  // Without a minimum, a wrong root would find no includes and the test would pass having checked
  // nothing.
  EXPECT_GT(seen, 500u);  // the tree was found
}
