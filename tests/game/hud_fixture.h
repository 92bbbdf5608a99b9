#pragma once
// A running scene holding one battle HUD on town level 1 (the real HUD
// assets), with a recorder of the notifications the HUD posts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/LoadingBar.h"
#include "hud/MainScreenUILayer.h"
#include "hud/SwordsLightUI.h"

// "name" or "name payload", in the order posted.
class NotificationLog {
 public:
  void listen(const std::vector<std::string>& names) {
    for (const std::string& n : names)
      eng::NotificationCenter::instance().addObserver(this, n, [this, n](eng::Ref* p) {
        std::string line = n;
        if (auto* s = dynamic_cast<eng::StringObject*>(p)) line += " " + s->getString();
        if (auto* m = dynamic_cast<GrooveLightMessage*>(p)) line += " " + std::to_string(int(m->getLightsKind()));
        lines.push_back(line);
      });
  }
  ~NotificationLog() { eng::NotificationCenter::instance().removeAllObservers(this); }
  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  std::vector<std::string> lines;
};

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::reset();
    eng::FileUtils::setAssetRoot(VELMORA_ASSETS);
    eng::KeyValueStore::useInMemory();
    eng::Director::instance().setRenderEnabled(false);
    eng::Random::seed(7);
    eng::Scene* scene = eng::Scene::create();
    hud = MainScreenUILayer::create(e_village, 1);
    scene->addChild(hud, 100);
    eng::Director::instance().runWithScene(scene);
    step();
    log.listen({GameNotifications::enemyRoundComp, GameNotifications::addLight, GameNotifications::removeLight,
                GameNotifications::clearLight, GameNotifications::closeAdd, GameNotifications::refreshBar,
                GameNotifications::switchUpdateBar});
    hud->newLevelStart(e_village, 1);
  }
  void TearDown() override {
    log.lines.clear();
    eng::Director::reset();
  }
  static void step(int n = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(dt);
  }
  size_t cells() const { return hud->getSwordsLightUI()->getLights().size(); }

  MainScreenUILayer* hud = nullptr;
  NotificationLog log;
};
