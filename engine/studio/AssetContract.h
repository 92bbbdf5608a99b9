#pragma once
// What the game's code relies on in assets/, declared in one place per
// subsystem, next to the code that uses it:
//
//   ASSET_CONTRACT(hero) {
//     c.file("Hero/Hero.csb")
//         .node("body")                                   // any kind
//         .node("body/recover/Particle_2", NodeKind::PARTICLE)
//         .animation("stand")
//         .event("attack", "attack");                     // inside animation "attack"
//     c.file("Enemy/TownBoss/ShotBody.csb")               // timeline-only file:
//         .timelineFor("Enemy/TownBoss/TownBoss.csb", "Body");  // its tracks bind there
//     c.file("player/help/soul.plist");
//   }
//
// Put the block in a .cpp that the program links anyway (the subsystem's
// main file): a file nobody references is dropped from a static library, and
// its declarations with it.
//
// Node paths follow child names ("a/b/c"); a segment may hold '*' wildcards,
// and "**" stands for any number of levels ("**/*highLight*").
#include <string>
#include <vector>

namespace eng {

enum class NodeKind { ANY, SPRITE, TEXT, BUTTON, CHECKBOX, LOADINGBAR, IMAGE, PANEL, WIDGET, PARTICLE, SIZE, BONE };
const char* nodeKindName(NodeKind k);

class AssetContract {
 public:
  class File {
   public:
    File& node(const std::string& path, NodeKind kind = NodeKind::ANY);
    File& animation(const std::string& name);
    File& event(const std::string& name, const std::string& inAnimation = "");
    // This file's timeline runs on node `nodePath` of `treeFile`: every track must find its node there.
    File& timelineFor(const std::string& treeFile, const std::string& nodePath);

   private:
    friend class AssetContract;
    struct Node { std::string path; NodeKind kind; };
    struct Event { std::string name, animation; };
    struct Binding { std::string treeFile, nodePath; };
    std::string path_, declaredBy_;
    std::vector<Node> nodes_;
    std::vector<std::string> animations_;
    std::vector<Event> events_;
    std::vector<Binding> bindings_;
  };

  File& file(const std::string& path);
  // Who the following declarations belong to (for the report lines).
  void setDeclarer(const std::string& who) { declarer_ = who; }

  // One line per missing or wrong name, checked against the current asset root.
  std::vector<std::string> check() const;

  // --- the program-wide registry the ASSET_CONTRACT blocks fill ---
  using DeclareFn = void (*)(AssetContract&);
  static bool registerDeclaration(const char* subsystem, const char* sourceFile, DeclareFn fn);
  // Every registered declaration, gathered into one contract.
  static AssetContract gatherAll();

 private:
  std::vector<File> files_;
  std::string declarer_;
};

}  // namespace eng

#define ASSET_CONTRACT(subsystem)                                                                         \
  static void assetContract_##subsystem(::eng::AssetContract& c);                                         \
  [[maybe_unused]] static const bool assetContractRegistered_##subsystem =                                \
      ::eng::AssetContract::registerDeclaration(#subsystem, __FILE__, &assetContract_##subsystem);         \
  static void assetContract_##subsystem([[maybe_unused]] ::eng::AssetContract& c)
