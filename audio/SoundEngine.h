#pragma once
// The owner of the studio-audio system: loads the banks at start, updates the
// system every 1/60 s on the global scheduler, and runs the background pair
// (music event 37 and ambience event 38) whose "Switch" parameter follows the
// area, the level and the game's situation. Every failure below is absorbed:
// a missing system, bank, event or bus leaves the call doing nothing.
#include <string>
#include <string_view>

#include "engine/audio/Studio.h"
#include "engine/core/Ref.h"

class SoundEvent;

class SoundEngine : public eng::Ref {
 public:
  static SoundEngine* GetInstance();
  // Tears the engine down completely (tests, program exit).
  static void DestroyInstance();
  static SoundEngine* m_pSoundEngine;

  // The global music switch ("isOpenMusic"). While it is off no SoundEvent
  // starts and PlayMusic does nothing. GlobalOperationsManager::setIsPlayMusic
  // sets it, before calling MuteMusic, so that turning music on can start it.
  static void SetMusicSwitch(bool on);
  static bool GetMusicSwitch();

  bool Init(float interval);
  eng::audio::Bank LoadBank(const std::string& name);
  eng::audio::EventDescription GetEvent(std::string_view path);
  void Update(float dt);

  void PlayMusic(int ignored = 0);
  // `immediate` goes to SoundEvent::Stop as it is: true stops both events at
  // once (the end of a fade, a PlayMusic during one), false lets them fade out
  // (the ending's "stopMusic"). destroyEvents forgets them.
  void StopMusic(bool immediate, bool destroyEvents);
  void FadeOut(float seconds);
  void SetMusicParam(int kind, int level);
  void SetAmbParam(int kind, int level);
  void SwitchMusic(int type);
  void MuteMusic(bool mute);
  void MuteEffect(bool mute);
  void StopEffect();
  void ResumeMusic(bool resume, bool mixer);
  void ResumeEffect(bool resume);
  static float GetObjectTextureValue(int kind);
  void UnInit();

  // The music state: 0 stopped, 1 playing, 2 fading out.
  static int GetMusicState() { return s_musicState; }
  static SoundEvent* GetMusicEvent() { return s_musicEvent; }
  static SoundEvent* GetAmbienceEvent() { return s_ambienceEvent; }
  eng::audio::System* GetSystem() const { return m_pSystem; }
  int GetUpdateCount() const { return m_iUpdateCount; }
  float GetMusicSwitchValue() const { return m_fMusicSwitch; }
  bool IsMixerSuspended() const { return m_bMixerSuspended; }

  // "Switch" values of the background pair (pure functions of the tables).
  static float MusicSwitchValue(int kind, int level);
  static float AmbienceSwitchValue(int kind, int level);

 private:
  SoundEngine() = default;
  ~SoundEngine() override;
  eng::audio::Bus GetBus(const char* path);
  void MakeBackgroundEvents();
  void DestroyBackgroundEvents();

  eng::audio::System* m_pSystem = nullptr;
  int m_iUpdateCount = 0;
  float m_fMusicSwitch = 0;
  float m_fFadeVolume = 1;
  float m_fFadeTime = 0;
  bool m_bMixerSuspended = false;

  static SoundEvent* s_musicEvent;
  static SoundEvent* s_ambienceEvent;
  static int s_musicState;
  static bool s_bMusicSwitch;
};

// The music track (1-4, 0 for none) of every level: [area][level], level 0 unused.
extern const int LevelMap[4][27];
