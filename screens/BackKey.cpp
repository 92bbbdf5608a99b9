/*
 * Turns one press of the back key into the action of the screen in front. A running battle scene
 * goes through its pause button; in other scenes the tree is searched for the front-most known
 * screen, and that screen's own handler is called with its own button as sender. Each step returns
 * whether it found something to do, and dispatchBackKey logs and returns that answer.
 */
#include "screens/BackKey.h"

#include <functional>

#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/ui/Widget.h"
#include "hud/MainScreenUILayer.h"
#include "screens/GameOverLayer.h"
#include "screens/GamePauseLayer.h"
#include "screens/GameStartLayer.h"
#include "screens/LevelLayer.h"
#include "screens/OrvaneLoginLayer.h"

namespace {
using K = eng::ui::Widget::TouchEventType;

// A press and a release, the way a finger works a button.
void press(eng::Ref* button, const std::function<void(eng::Ref*, K)>& handler) {
  handler(button, K::BEGAN);
  handler(button, K::ENDED);
}

// Walks up to the root, because a node that is itself visible does not show under a hidden parent.
bool visibleInScene(eng::Node* n) {
  for (; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

// The last screen layer in draw order (the front-most): a panel opened over
// a screen is found after the screen.
eng::Node* frontScreen(eng::Node* n, eng::Node* found = nullptr) {
  // A later find replaces an earlier one: the child is tested, then its subtree, then the next
  // sibling. With a map screen that holds an open pause panel, the panel is the answer.
  for (eng::Node* child : n->getChildren()) {
    if (dynamic_cast<GamePauseLayer*>(child) || dynamic_cast<LevelLayer*>(child) ||
        dynamic_cast<GameOverLayer*>(child) || dynamic_cast<GameStartLayer*>(child) ||
        dynamic_cast<OrvaneLoginLayer*>(child))
      if (visibleInScene(child)) found = child;
    // `found` is passed down so that a subtree without screens gives back the earlier find, not
    // null. The subtree of a MainScreenLogic is left out of the search.
    if (child->getChildrenCount() > 0 && !dynamic_cast<MainScreenLogic*>(child)) found = frontScreen(child, found);
  }
  return found;
}

bool backInBattle(GameManager* battle) {
  MainScreenLogic* logic = battle->getMainScreenLogic();
  MainScreenPictures* world = logic ? logic->getWorldLayer() : nullptr;
  MainScreenUILayer* ui = world ? world->getUILayer() : nullptr;
  // Links in this chain can be null, and a hidden pause button counts the same: the key is then
  // reported as not handled.
  if (!ui || !ui->getPauseBtn() || !ui->getPauseBtn()->isVisible()) return false;
  ui->pauseClickEvent(ui->getPauseBtn());
  return true;
}

bool backOn(eng::Node* screen) {
  if (auto* pause = dynamic_cast<GamePauseLayer*>(screen)) {
    eng::Node* panel = pause->getPanel();
    eng::Node* cont = panel ? panel->getChildByPath("body/backBtnRoot/continueBtn") : nullptr;
    if (!cont) return false;
    press(cont, [pause](eng::Ref* s, K k) { pause->btnRespondEvent(s, k); });
    return true;
  }
  if (auto* map = dynamic_cast<LevelLayer*>(screen)) {
    // The key obeys the same lock as a finger: while the map takes no touches, it does nothing.
    if (!map->getReturnBtn() || !map->getCanTouch()) return false;
    press(map->getReturnBtn(), [map](eng::Ref* s, K k) { map->returnRespondEvent(s, k); });
    return true;
  }
  if (auto* over = dynamic_cast<GameOverLayer*>(screen)) {
    if (!over->getReturnBtn()) return false;
    // backReturn is the click listener of this button, so one call stands for the whole press. The
    // button's name, "return", is what leads to the title and not to a replay.
    over->backReturn(over->getReturnBtn());
    return true;
  }
  if (auto* title = dynamic_cast<GameStartLayer*>(screen)) {
    if (!title->isReady() || !title->getMenuButton()) return false;
    title->btnRespondEvent(title->getMenuButton());
    return true;
  }
  if (auto* login = dynamic_cast<OrvaneLoginLayer*>(screen)) {
    eng::Node* panel = login->getAgreeMentPanel();
    if (!panel) return false;
    // Searches depth-first by name. The lambda calls itself through a reference to `find`, so it
    // has to be a named std::function and must not be used after this block ends.
    std::function<eng::Node*(eng::Node*)> find = [&find](eng::Node* n) -> eng::Node* {
      for (eng::Node* c : n->getChildren()) {
        if (c->getName() == "cancel") return c;
        if (eng::Node* f = find(c)) return f;
      }
      return nullptr;
    };
    eng::Node* cancel = find(panel);
    if (!cancel) return false;
    press(cancel, [login](eng::Ref* s, K k) { login->agreeMentBtnRespondEvent(s, k); });
    return true;
  }
  return false;
}
}  // namespace

bool dispatchBackKey() {
  eng::Scene* running = eng::Director::instance().getRunningScene();
  bool done = false;
  if (running) {
    if (auto* battle = dynamic_cast<GameManager*>(running)) {
      done = backInBattle(battle);
    } else if (eng::Node* screen = frontScreen(running)) {
      done = backOn(screen);
    }
  }
  eng::logInfo("back key: %s", done ? "handled" : "nothing to go back to here");
  return done;
}
