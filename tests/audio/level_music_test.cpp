// A battle started directly (the development entry, a replay from the
// game-over screen) plays the level's music, not only its ambience.
#include "app/GlobalOperationsManager.h"
#include "battle/MainScreenLogic.h"
#include "engine/director/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "sound_engine_fixture.h"

namespace audiotest {
namespace {

TEST_F(SoundEngineTest, ABattleStartedDirectlyPlaysTheLevelMusic) {
  eng::KeyValueStore::useInMemory();
  GlobalOperationsManager::getInstance()->setIsOpenHelpGuide(false, false);
  eng::Director::instance().setRenderEnabled(false);
  ASSERT_EQ(SoundEngine::GetMusicState(), 0);
  eng::Director::instance().runWithScene(MainScreenLogic::createScene(e_village, 11, 3));
  frames(30);
  EXPECT_EQ(SoundEngine::GetMusicState(), 1);
  ASSERT_NE(SoundEngine::GetMusicEvent(), nullptr);
  EXPECT_EQ(state(SoundEngine::GetMusicEvent()), eng::audio::PlaybackState::PLAYING);
  EXPECT_FLOAT_EQ(switchOf(SoundEngine::GetMusicEvent()), SoundEngine::MusicSwitchValue(e_village, 3));
  // The boss's death switches what plays.
  engine()->SwitchMusic(3);
  EXPECT_NE(switchOf(SoundEngine::GetMusicEvent()), SoundEngine::MusicSwitchValue(e_village, 3));
  eng::Director::reset();
  GlobalOperationsManager::clear();
}

}  // namespace
}  // namespace audiotest
