/*
 * Shows a pause scene made of the frozen battle picture, a dark veil and one resume button placed
 * at the given position. Entering it sets the global pause flag and switches the sound state;
 * resumeBattle reverses both and pops the scene.
 */
#include "hud/PauseStandIn.h"

#include "app/GlobalOperationsManager.h"
#include "engine/director/Director.h"
#include "engine/graphics/ShapeNode.h"
#include "engine/ui/Button.h"

namespace {
constexpr uint8_t kVeilOpacity = 150;
constexpr float kButtonSize = 80;

// A round button with a "play" triangle.
eng::Node* resumeLook() {
  auto* look = eng::Node::create();
  look->setContentSize(eng::Size(kButtonSize, kButtonSize));
  // Radius 40 around (40, 40), which fills the 80 by 80 content box exactly.
  auto* disc = eng::ShapeNode::createCircle(kButtonSize / 2, eng::Color4B(20, 24, 30, 200));
  disc->setOutline(eng::Color4B(240, 220, 170, 255), 4);
  disc->setPosition(kButtonSize / 2, kButtonSize / 2);
  look->addChild(disc);
  auto* play = eng::ShapeNode::createPolygon({{0, 0}, {30, 17}, {0, 34}}, eng::Color4B(240, 220, 170, 255));
  play->setPosition(kButtonSize / 2 + 4, kButtonSize / 2);
  look->addChild(play);
  return look;
}
}  // namespace

eng::Scene* PauseStandIn::scene(eng::RenderTexture* picture, const eng::Vec2& buttonPos) {
  eng::Scene* s = eng::Scene::create();
  s->setName("PauseStandIn");
  if (PauseStandIn* layer = create(picture, buttonPos)) s->addChild(layer, 1);
  return s;
}

PauseStandIn* PauseStandIn::create(eng::RenderTexture* picture, const eng::Vec2& buttonPos) {
  auto* l = new PauseStandIn();
  // A layer that fails to initialise is deleted here; a successful one is autoreleased, so it
  // lives on only if something retains it, as addChild does in scene().
  if (l->initWithPicture(picture, buttonPos)) {
    l->autorelease();
    return l;
  }
  delete l;
  return nullptr;
}

bool PauseStandIn::initWithPicture(eng::RenderTexture* picture, const eng::Vec2& buttonPos) {
  if (!Layer::init()) return false;
  const eng::Size vis = eng::Director::instance().getVisibleSize();
  // The picture may be null; the veil and button are then shown without it.
  if (picture && picture->getTexture()) {
    auto* frozen = eng::Sprite::createWithTexture(picture->getTexture());
    // Render textures hold their rows bottom up, so without the flip the battle would stand on its
    // head.
    frozen->setFlippedY(true);
    frozen->setPosition(vis.width / 2, vis.height / 2);
    addChild(frozen);
  }
  auto* veil = eng::LayerColor::create(eng::Color4B(0, 0, 0, kVeilOpacity), vis.width, vis.height);
  addChild(veil);

  auto* resume = eng::ui::Button::create();
  resume->setName("resumeBtn");
  resume->setNormalLook(resumeLook());
  // Same size as the drawn look, so the touch area matches the disc's box; the centred anchor puts
  // its middle on buttonPos.
  resume->setContentSize(eng::Size(kButtonSize, kButtonSize));
  resume->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
  resume->setPosition(buttonPos);
  resume->setTouchEnabled(true);
  resume->addClickEventListener([this](eng::Ref*) { resumeBattle(); });
  addChild(resume);
  return true;
}

void PauseStandIn::onEnter() {
  Layer::onEnter();
  GlobalOperationsManager::setIsPauseMenu(true);
  GlobalOperationsManager::controlSound(false, false);
}

void PauseStandIn::resumeBattle() {
  // A second click before the scene is gone would pop once more and take the battle scene with it.
  if (m_bLeaving) return;
  m_bLeaving = true;
  GlobalOperationsManager::setIsPauseMenu(false);
  GlobalOperationsManager::controlSound(true, false);
  eng::Director::instance().popScene();
}
