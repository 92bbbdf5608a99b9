// A welded sword never flies faster than its style's limit, however far the
// player aims: the blade, the tip and the rear body are all capped.
#include <functional>

#include "swords/HeavySwordManager.h"
#include "swords/SwordConfig.h"
#include "swords_fixture.h"

namespace {

class SwordSpeed : public SwordsTest {
 protected:
  // The fastest any body of any sword of `style` moved over `frameCount`
  // frames after a launch along `aim`: by velocity and by the way its
  // blade's centre covered from one frame to the next.
  float fastest(SubSwordManagerBase* style, const eng::Vec2& aim, int frameCount) {
    root->addChild(style, 49);
    step();
    style->shootSword({300, 360}, aim, e_normalProperty);
    std::map<const SwordBase*, eng::Vec2> last;
    float top = 0;
    for (int i = 0; i < frameCount; ++i) {
      step();
      for (const auto& s : style->getSwords()) {
        for (eng::PhysicsBody* b : {s->getSwordPhysicsBody(), s->getForcePointPhysicsBody(), s->getRearPhysicsBody()})
          if (b) top = std::max(top, b->getVelocity().length());
        const eng::Vec2 at = s->getSpritePosition();
        if (auto it = last.find(s.get()); it != last.end()) top = std::max(top, (at - it->second).length() * 60);
        last[s.get()] = at;
      }
    }
    style->removeFromParent();
    return top;
  }
};

TEST_F(SwordSpeed, NoStyleOutrunsItsLimitAtAnyAimLength) {
  struct Style {
    const char* name;
    std::function<SubSwordManagerBase*()> make;
    float limit;
  };
  const Style styles[] = {
      {"light", [] { return LightSwordManager::create(); }, config_normalSwords_maxSpeed},
      {"heavy", [] { return HeavySwordManager::create(); }, config_heavySwords_maxSpeed},
  };
  for (const Style& style : styles)
    for (float length : {40.f, 150.f, 400.f, 900.f, 2000.f}) {
      const float top = fastest(style.make(), eng::Vec2(length, length * 0.3f), 110);
      EXPECT_LE(top, style.limit * 1.02f) << style.name << " aimed " << length << " away";
      EXPECT_GT(top, style.limit * 0.2f) << style.name << " aimed " << length << " away: it hardly moved";
    }
}

}  // namespace
