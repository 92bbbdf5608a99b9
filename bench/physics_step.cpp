// One physics step of a busy level: 200 dynamic boxes falling onto and
// resting among 600 static boxes, every pair reported to a contact listener.
#include <benchmark/benchmark.h>

#include "engine/director/Director.h"
#include "engine/physics/PhysicsWorld.h"

using namespace eng;

namespace {
void setRow(PhysicsBody* b) {
  b->setGroup(0);
  b->setCategoryBitmask(0xFFFF);
  b->setCollisionBitmask(0xFFFF);
  b->setContactTestBitmask(0xFFFF);
}

void BM_PhysicsStep(benchmark::State& state) {
  Director::reset();
  Director& d = Director::instance();
  d.setRenderEnabled(false);
  RefPtr<Scene> scene = Scene::create();
  PhysicsWorld::create(scene.get());
  d.runWithScene(scene.get());
  int begins = 0;
  RefPtr<EventListenerPhysicsContact> listener = EventListenerPhysicsContact::create();
  listener->onContactBegin = [&](PhysicsContact&) { return ++begins, true; };
  listener->onContactSeparate = [](PhysicsContact&) {};
  d.getEventDispatcher().addEventListenerWithFixedPriority(listener.get(), 1);

  // 600 static boxes: a floor of 30 x 20 tiles with gaps, like a tile map's obstacles.
  for (int i = 0; i < 600; ++i) {
    PhysicsBody* b = PhysicsBody::createBox(Size(40, 40));
    b->setDynamic(false);
    setRow(b);
    Node* n = Node::create();
    n->setPosition(20 + 44.f * (i % 30), 20 + 44.f * (i / 30) * 0.5f);
    n->setPhysicsBody(b);
    scene->addChild(n);
  }
  // 200 dynamic boxes above them, falling in.
  for (int i = 0; i < 200; ++i) {
    PhysicsBody* b = PhysicsBody::createBox(Size(16, 16));
    b->setAngularDamping(5);
    setRow(b);
    Node* n = Node::create();
    n->setPosition(30 + 6.3f * i, 500 + 20.f * (i % 7));
    n->setPhysicsBody(b);
    scene->addChild(n);
  }
  for (int i = 0; i < 120; ++i) d.mainLoop(1.f / 60.f);  // settle: the boxes rest in contact

  auto* world = scene->getPhysicsWorld();
  for (auto _ : state) world->step(scene.get(), 1.f / 60.f);
  state.counters["begins"] = begins;
  listener.reset();
  scene.reset();
  Director::reset();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);
}  // namespace
