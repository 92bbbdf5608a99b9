#include "swords/Hero.h"

#include "engine/scene/Scene.h"

bool Hero::init() {
  // A stand-in figure until the hero's scene file is used: a dark blue
  // silhouette 32x90 standing on its position.
  auto* body = eng::LayerColor::create(eng::Color4B(40, 60, 120, 255), 32, 90);
  body->setPosition(-16, 0);
  addChild(body);
  auto* head = eng::LayerColor::create(eng::Color4B(230, 200, 160, 255), 18, 18);
  head->setPosition(-9, 92);
  addChild(head);
  return true;
}
