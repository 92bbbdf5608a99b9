// The battle layer's touch routing, driven through the real touch layer and
// the director's dispatch: which world-layer operation each touch asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/storage/KeyValueStore.h"

using eng::Vec2;

namespace {

// A world layer that records what the battle layer asks of it.
class WatchedWorld : public MainScreenPictures {
 public:
  // The new layer is handed to the autorelease pool, so the caller must give it an owner before
  // the pool drains.
  static WatchedWorld* make() {
    auto* w = new WatchedWorld();
    w->initWithLevel(e_village, 11, 1);
    w->autorelease();
    return w;
  }
  // The defaults describe a battle ready to shoot: no level change, sword qi present, no sword in
  // flight, and both the aim line and the launch accepted. Each test changes just the answer it is
  // about.
  bool changing = false, qi = true, shootResult = true;
  int shot = 0, shootLineResult = 1;
  // What driveSword returns: null stands for refused steering, any node for accepted.
  eng::Node* steered = nullptr;
  std::vector<std::string> calls;

  bool getIsReplacLevel() const override { return changing; }
  bool haveSwordLight() const override { return qi; }
  int getShotState() const override { return shot; }
  void checkLevelSubClick(const std::vector<eng::Touch*>&) override { calls.push_back("subtitle"); }
  // A touch comes as its start and its offset, and their sum is where the finger is now. A start
  // of 300,200 with an offset of 50,60 is logged as "aim 350,260".
  int drawShootLine(const Vec2& p, const Vec2& o) override {
    calls.push_back("aim " + str(p + o));
    return shootLineResult;
  }
  eng::Node* driveSword(const Vec2& target, const Vec2&) override {
    calls.push_back("steer " + str(target));
    return steered;
  }
  int drawDriveLine(const Vec2& p, const Vec2& o) override {
    calls.push_back("driveLine " + str(p + o));
    return 1;
  }
  void hideControlLine() override { calls.push_back("hide"); }
  void hideCancelBtnLine() override { calls.push_back("hideCancel"); }
  void drawNotShootRemind(const Vec2& p) override { calls.push_back("noQi " + str(p)); }
  bool shootSword(const Vec2& p) override {
    calls.push_back("launch " + str(p));
    return shootResult;
  }
  // Casting to int drops the fraction, so the tests use whole coordinates.
  static std::string str(const Vec2& v) { return std::to_string(int(v.x)) + "," + std::to_string(int(v.y)); }
};

class BattleTouch : public ::testing::Test {
 protected:
  // The watched world is put into the logic layer before the scene runs, so the battle layer talks
  // to it from its first frame. That frame may already make calls, so the list is cleared and each
  // test sees only what its own touches cause.
  void SetUp() override {
    eng::Director::reset();
    eng::KeyValueStore::useInMemory();
    eng::Log::setLevel(eng::LogLevel::Off);  // the test has no maps or art
    eng::Director::instance().setRenderEnabled(false);
    world = WatchedWorld::make();
    auto* logic = MainScreenLogic::create(e_village, 11, 1);
    logic->setWorldLayerForTest(world);
    auto* scene = eng::Scene::create();
    scene->addChild(logic);
    eng::Director::instance().runWithScene(scene);
    step();
    world->calls.clear();
  }
  // The log level is shared by the whole process and goes back to Info for later tests.
  void TearDown() override {
    eng::Director::reset();
    eng::Log::setLevel(eng::LogLevel::Info);
  }
  void step() { eng::Director::instance().mainLoop(1.f / 60.f); }
  // Queued touches are delivered by the main loop, so each one gets its own frame and the recorded
  // calls follow the order of the touches.
  void touch(eng::TouchPhase phase, int id, Vec2 p) {
    eng::Director::instance().queueTouch(phase, id, p);
    step();
  }
  WatchedWorld* world = nullptr;
};

using P = eng::TouchPhase;

// The launch uses the point of the lift, 360,270, and not that of the last move. The subtitle
// hears the lift before the launch is asked for, and the line is hidden last.
TEST_F(BattleTouch, TouchAimsAndLiftLaunches) {
  touch(P::BEGAN, 1, {300, 200});
  touch(P::MOVED, 1, {350, 260});
  touch(P::ENDED, 1, {360, 270});
  EXPECT_EQ(world->calls, (std::vector<std::string>{"aim 300,200", "aim 350,260", "subtitle", "launch 360,270", "hide"}));
}

TEST_F(BattleTouch, WithoutSwordQiTheTouchOnlyReminds) {
  world->qi = false;
  touch(P::BEGAN, 1, {300, 200});
  touch(P::MOVED, 1, {350, 260});
  touch(P::ENDED, 1, {350, 260});
  // The drag neither aims nor launches; the lift only hides the line.
  EXPECT_EQ(world->calls, (std::vector<std::string>{"noQi 300,200", "hide", "hideCancel", "subtitle", "hide"}));
}

// A shot state of 1 sends a press to driveSword instead of the aim line. Its result decides what
// follows: null hides the control line, a node draws the drive line to the same point.
TEST_F(BattleTouch, WhileASwordFliesATapSteersIt) {
  world->shot = 1;
  touch(P::BEGAN, 1, {500, 400});
  EXPECT_EQ(world->calls, (std::vector<std::string>{"steer 500,400", "hide"})) << "refused steering hides the line";
  world->calls.clear();
  world->steered = world;  // any node: steering accepted
  touch(P::BEGAN, 2, {600, 300});
  EXPECT_EQ(world->calls, (std::vector<std::string>{"steer 600,300", "driveLine 600,300"}));
}

// The press is accepted as an aim, then the line's result is turned to 0, so the move falls
// through to steering. Since `steered` is still null, that is refused too and the line is hidden.
TEST_F(BattleTouch, AimLineRefusedWhileMovingSteersInstead) {
  touch(P::BEGAN, 1, {300, 200});
  world->shootLineResult = 0;
  world->calls.clear();
  touch(P::MOVED, 1, {320, 240});
  EXPECT_EQ(world->calls, (std::vector<std::string>{"aim 320,240", "steer 320,240", "hide"}));
}

// The press and the move must leave no call at all; the single entry comes from the lift.
TEST_F(BattleTouch, DuringALevelChangeOnlyTheSubtitleHearsTheTap) {
  world->changing = true;
  touch(P::BEGAN, 1, {300, 200});
  touch(P::MOVED, 1, {310, 210});
  touch(P::ENDED, 1, {310, 210});
  EXPECT_EQ(world->calls, (std::vector<std::string>{"subtitle"}));
}

TEST_F(BattleTouch, LiftInTheCancelAreaKeepsAiming) {
  // The recording world does not judge the point itself; this answer stands in for the cancel
  // area.
  world->shootResult = false;  // the world layer found the lift in the cancel area
  touch(P::BEGAN, 1, {300, 200});
  touch(P::ENDED, 1, {640, 670});
  world->shootResult = true;
  world->calls.clear();
  // Still aiming: the next lift (a new touch) launches.
  touch(P::BEGAN, 1, {300, 200});
  touch(P::ENDED, 1, {400, 300});
  EXPECT_EQ(world->calls.back(), "hide");
  // Only the last two calls are compared, since the second press adds calls of its own ahead of
  // them.
  EXPECT_EQ(world->calls[world->calls.size() - 2], "launch 400,300");
}

// Tracking is separate from acting: both fingers have a record in the touch layer, and lifting one
// removes only its own.
TEST_F(BattleTouch, OnlyTheFirstFingerCountsButBothAreTracked) {
  touch(P::BEGAN, 1, {300, 200});
  touch(P::BEGAN, 2, {700, 500});
  auto* logic = static_cast<MainScreenLogic*>(world->getParent());
  EXPECT_EQ(logic->getTouchLayer()->getTouchCount(), 2u);
  touch(P::ENDED, 1, {310, 210});
  EXPECT_EQ(logic->getTouchLayer()->getTouchCount(), 1u);
}

// The touch layer alone: records and their offsets.
struct Recorder : MainScreenTouchListener {
  std::vector<std::string> seen;
  void onTouchesBegan(const std::vector<moveVec2>& t) override { add("began", t); }
  void onTouchesMoved(const std::vector<moveVec2>& t) override { add("moved", t); }
  void onTouchesEnded(const std::vector<moveVec2>& t) override { add("ended", t); }
  // Writes each record as phase, id, point and offset. The values are copied into a string at
  // once, so nothing in `seen` depends on the layer's records afterwards.
  void add(const char* phase, const std::vector<moveVec2>& t) {
    for (auto& r : t)
      seen.push_back(std::string(phase) + " " + std::to_string(r.id) + " " + WatchedWorld::str(r.point) + " " +
                     WatchedWorld::str(r.offset));
  }
};

// A moved record keeps the start as its point and puts the travel in the offset: from 100,100 to
// 130,90 gives 30,-10. An ended record carries the lift's own point and a zero offset.
TEST(MainScreenTouchLayerRecords, MovesCarryTheStartAndTheOffset) {
  eng::RefPtr<MainScreenTouchLayer> layer(MainScreenTouchLayer::create());
  Recorder rec;
  layer->setTouchListener(&rec);
  eng::RefPtr<eng::Touch> a(eng::Touch::create(4, {100, 100}));
  eng::RefPtr<eng::Touch> stranger(eng::Touch::create(9, {0, 0}));
  layer->touchesBegan({a.get()});
  a->setLocation({130, 90});
  stranger->setLocation({5, 5});
  // A finger without a start has nothing to measure an offset from, so it is left out of the
  // report and gets no record.
  layer->touchesMoved({a.get(), stranger.get()});  // the stranger never began here
  layer->touchesEnded({a.get()});
  EXPECT_EQ(rec.seen, (std::vector<std::string>{"began 4 100,100 0,0", "moved 4 100,100 30,-10", "ended 4 130,90 0,0"}));
  EXPECT_EQ(layer->getTouchCount(), 0u);
  // The layer is declared before its listener and would outlive it at the end of the scope. It is
  // let go here, and draining the pool drops the reference that create() left there.
  layer.reset();
  eng::AutoreleasePool::instance().drain();
}

// The records live in the layer: a listener that lets go of the layer's
// last reference in any phase still reads them whole, and a finger that
// begins twice keeps its first start.
TEST(MainScreenTouchLayerRecords, AListenerMayLetGoOfTheLayer) {
  // Each handler drops the layer first and reads the records after, which is the order that fails
  // if they die with the layer. With no owner set it only records.
  struct Dropper : Recorder {
    eng::RefPtr<MainScreenTouchLayer>* owner = nullptr;
    void onTouchesBegan(const std::vector<moveVec2>& t) override { drop(), add("began", t); }
    void onTouchesMoved(const std::vector<moveVec2>& t) override { drop(), add("moved", t); }
    void onTouchesEnded(const std::vector<moveVec2>& t) override { drop(), add("ended", t); }
    void drop() {
      if (owner) owner->reset();
    }
  };
  using Phase = void (MainScreenTouchLayer::*)(const std::vector<eng::Touch*>&);
  eng::RefPtr<eng::Touch> a(eng::Touch::create(4, {100, 100}));
  Dropper rec;
  // Each round takes a new layer through two presses of the same finger, then calls one of the
  // three phases with the drop armed.
  for (Phase phase : {&MainScreenTouchLayer::touchesBegan, &MainScreenTouchLayer::touchesMoved,
                      &MainScreenTouchLayer::touchesEnded}) {
    eng::RefPtr<MainScreenTouchLayer> layer(MainScreenTouchLayer::create());
    eng::AutoreleasePool::instance().drain();  // the test's reference is the only one
    layer->setTouchListener(&rec);
    // Disarms the drop for the two presses below; after the first round the pointer would also
    // refer to the previous round's `layer`, which is gone.
    rec.owner = nullptr;
    a->setLocation({100, 100});
    layer->touchesBegan({a.get()});
    a->setLocation({120, 100});
    layer->touchesBegan({a.get()});  // the same finger again
    rec.owner = &layer;
    // The call goes through a plain pointer because `layer` is emptied while it runs.
    MainScreenTouchLayer* raw = layer.get();
    (raw->*phase)({a.get()});
    // Shows that the listener really dropped the reference during the call.
    EXPECT_EQ(layer.get(), nullptr);
  }
  // Three rounds of three calls each, so entries 2, 5 and 8 are the ones made while the layer was
  // let go. The move reports 100,100 with 20,0, so the second press at 120,100 did not replace the
  // first start.
  ASSERT_EQ(rec.seen.size(), 9u);
  EXPECT_EQ(rec.seen[2], "began 4 120,100 0,0");
  EXPECT_EQ(rec.seen[5], "moved 4 100,100 20,0");
  EXPECT_EQ(rec.seen[8], "ended 4 120,100 0,0");
}

}  // namespace
