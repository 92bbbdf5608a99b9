#include "hosts/SampleScene.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/graphics/DrawNode.h"
#include "engine/graphics/Label.h"
#include "engine/graphics/MotionStreak.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/ShapeNode.h"
#include "engine/scene/Scene.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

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

eng::Node* makeMoon() { return eng::ShapeNode::createCircle(46, eng::Color4B(250, 240, 200, 255)); }

}  // namespace

eng::Scene* makeSampleScene() {
  auto* scene = eng::Scene::create();
  scene->setName("SampleScene");

  // The picture and its looping timeline come from a studio file.
  eng::Node* picture = eng::StudioLoader::createNode("Samples/EngineSample.csb");
  scene->addChild(picture, -10);
  if (eng::Timeline* tl = eng::StudioLoader::createTimeline("Samples/EngineSample.csb")) {
    picture->runAction(tl);
    tl->play("action", true);
  }
  // A colour layer fading away over it.
  auto* veil = eng::LayerColor::create(eng::Color4B(120, 40, 160, 200), 1280, 720);
  veil->runAction(eng::FadeTo::create(3.0f, 0));
  scene->addChild(veil, 50);
  // Sprites with running actions: a lantern swinging on a rope.
  auto* lantern = eng::ShapeNode::createRoundedRect(eng::Size(26, 36), 8, eng::Color4B(255, 120, 80, 255));
  lantern->setPosition(1100, 560);
  lantern->setAnchorPoint(eng::Vec2(0.5f, 1.5f));
  lantern->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::RotateBy::create(1.2f, 20), eng::RotateBy::create(1.2f, -20)})));
  scene->addChild(lantern);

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

  return scene;
}

}  // namespace velmora
