#include "hosts/SampleScene.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/graphics/DrawNode.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/MotionStreak.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/ShapeNode.h"
#include "engine/scene/Scene.h"

namespace velmora {

namespace {

// A streak that follows a point going round a circle.
class OrbitStreak : public eng::Node {
 public:
  eng::MotionStreak* streak = nullptr;
  eng::ShapeNode* head = nullptr;
  float t = 0;
  void update(float dt) override {
    t += dt;
    const eng::Vec2 p(900 + 140 * std::cos(t * 2.2f), 470 + 90 * std::sin(t * 2.2f));
    streak->setPosition(p);
    head->setPosition(p);
  }
};

eng::Node* makeMoon() {
  auto* moon = eng::ShapeNode::createCircle(46, eng::Color4B(250, 240, 200, 255));
  moon->setGradient(eng::Color4B(255, 250, 220, 255), eng::Color4B(220, 200, 150, 255), 90);
  return moon;
}

}  // namespace

eng::Scene* makeSampleScene() {
  auto* scene = eng::Scene::create();
  scene->setName("SampleScene");

  // Night sky and a fading veil over it.
  auto* sky = eng::ShapeNode::createRect(eng::Size(1280, 720), eng::Color4B(20, 26, 60, 255));
  sky->setGradient(eng::Color4B(8, 10, 30, 255), eng::Color4B(40, 50, 100, 255), 90);
  sky->setAnchorPoint(eng::Vec2(0, 0));
  scene->addChild(sky, -10);
  auto* veil = eng::LayerColor::create(eng::Color4B(120, 40, 160, 200), 1280, 720);
  veil->runAction(eng::FadeTo::create(3.0f, 0));
  scene->addChild(veil, 50);

  // Sprites with running actions.
  auto* moon = makeMoon();
  moon->setPosition(160, 600);
  moon->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::MoveBy::create(2.0f, eng::Vec2(60, -20)), eng::MoveBy::create(2.0f, eng::Vec2(-60, 20))})));
  scene->addChild(moon);
  for (int i = 0; i < 5; ++i) {
    auto* roof = eng::ShapeNode::createPolygon({{-60, 0}, {60, 0}, {0, 50}}, eng::Color4B(90, 40, 40, 255));
    roof->setPosition(200 + i * 200, 200);
    auto* wall = eng::ShapeNode::createRect(eng::Size(90, 80), eng::Color4B(60, 50, 45, 255));
    wall->setAnchorPoint(eng::Vec2(0.5f, 1));
    roof->addChild(wall, -1);
    auto* lamp = eng::ShapeNode::createRoundedRect(eng::Size(18, 26), 6, eng::Color4B(255, 200, 90, 255));
    lamp->setPosition(0, -40);
    lamp->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeTo::create(0.6f + 0.1f * i, 120), eng::FadeTo::create(0.6f, 255)})));
    roof->addChild(lamp);
    scene->addChild(roof);
  }
  auto* spinner = eng::ShapeNode::createRoundedRect(eng::Size(80, 80), 14, eng::Color4B(80, 200, 220, 255));
  spinner->setPosition(640, 450);
  spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(4.0f, 360)));
  scene->addChild(spinner);

  // A draw node: the ground line and a dotted aim path.
  auto* draw = eng::DrawNode::create();
  draw->drawSolidRect(eng::Vec2(0, 0), eng::Vec2(1280, 120), eng::Color4F(0.12f, 0.1f, 0.12f, 1));
  draw->drawSegment(eng::Vec2(0, 120), eng::Vec2(1280, 120), 2, eng::Color4F(0.5f, 0.45f, 0.4f, 1));
  for (int i = 0; i < 24; ++i) {
    const float x = 120 + i * 20.f, y = 140 + 260 * std::sin(i / 24.f * 3.1f);
    draw->drawDot(eng::Vec2(x, y), 3, eng::Color4F(0.5f, 0.8f, 0.8f, 0.8f));
  }
  scene->addChild(draw, 1);

  // A render texture: the moon drawn once off-screen, shown as a reflection.
  if (auto* rt = eng::RenderTexture::create(128, 128)) {
    eng::RefPtr<eng::Node> moonCopy(makeMoon());
    moonCopy->setPosition(64, 64);
    rt->beginWithClear(0, 0, 0, 0);
    rt->renderNode(moonCopy.get());
    rt->end();
    rt->setPosition(1120, 60);
    rt->setScale(0.8f);
    rt->setOpacity(140);
    rt->setCascadeOpacityEnabled(true);
    scene->addChild(rt, 2);
  }

  // A motion streak chasing a bright point.
  auto* orbit = new OrbitStreak();
  orbit->autorelease();
  orbit->streak = eng::MotionStreak::create(0.5f, 2, 9, eng::Color3B(152, 245, 255), nullptr);
  orbit->head = eng::ShapeNode::createCircle(6, eng::Color4B(230, 255, 255, 255));
  orbit->addChild(orbit->streak);
  orbit->addChild(orbit->head);
  scene->addChild(orbit, 5);
  orbit->scheduleUpdate();

  // The text.
  auto* text = eng::Label::create("荒村十一 遭遇强敌", "", 48);
  text->setTextColor(eng::Color4B(255, 230, 180, 255));
  text->setPosition(640, 300);
  scene->addChild(text, 10);
  return scene;
}

}  // namespace velmora
