// The battle layer answers the enemies' queries only while its battle runs.
#include "battle_fixture.h"
#include "common/MainScreenQueries.h"
#include "common/OrganQueries.h"

namespace {

class BattleQueries : public BattleFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startBattle()); }
};

TEST_F(BattleQueries, AreTheBattleLayersWhileItRunsAndGoneAfter) {
  MainScreenLogic* logic = GameManager::m_pGameManagerScene->getMainScreenLogic();
  ASSERT_EQ(MainScreenQueries::current(), logic);
  EXPECT_EQ(MainScreenQueries::current()->getHeroPos(), world->getHeroPos());
  EXPECT_EQ(MainScreenQueries::current()->getCurEnemyNum(), world->getCurEnemyNum());
  EXPECT_NE(OrganQueries::current(), nullptr);  // the world layer's mechanism manager
  eng::Director::reset();
  EXPECT_EQ(MainScreenQueries::current(), nullptr);
  EXPECT_EQ(OrganQueries::current(), nullptr);
}

}  // namespace
