/*
 * Owns the studio system and drives the background pair, one music and one ambience event, through
 * three states: stopped, playing and fading. PlayMusic makes and starts the pair, FadeOut only
 * marks the fade, and the scheduled Update lowers the volume and finally destroys both events. The
 * two pointers are made and deleted together, so testing s_musicEvent stands for both. Init must
 * succeed before events and buses can be found. The pair, the state and the music switch are
 * static, while the system and the fade values belong to the instance.
 */
#include "audio/SoundEngine.h"

#include "audio/SoundEvent.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"

using eng::audio::Bus;
using eng::audio::Result;
using eng::audio::StopMode;

namespace {

constexpr int kMusicEvent = 37;     // "event:/Music/music"
constexpr int kAmbienceEvent = 38;  // "event:/Ambience/Ambiance"
constexpr const char* kUpdateKey = "SoundEngine::Update";
constexpr const char* kAssetPrefix = "file:///android_asset/";

const char* const kBanks[] = {
    "sound/bank/Master Bank.bank",   "sound/bank/Master Bank.strings.bank", "sound/bank/Music.bank",
    "sound/bank/Ambience.bank",      "sound/bank/PublicActions.bank",       "sound/bank/SystemUI.bank",
    "sound/bank/Hero.bank",          "sound/bank/Boss.bank",                "sound/bank/Monster.bank",
    "sound/bank/Object.bank",
};

// "texture" of a sword's hit sound for each collision kind 0-16.
const float kTextureByKind[17] = {0.01f, 0.01f, 0.21f, 0.11f, 0.11f, 0.11f, 0.11f, 0.11f, 0.21f,
                                  0.21f, 0.21f, 0.1f,  0.21f, 0.21f, 0.21f, 0.21f, 0.21f};

// Indexed by track number; entry 0 stands for no track.
const float kTrackSwitch[5] = {0.f, 0.5f, 3.5f, 6.5f, 9.5f};

}  // namespace

// The first three rows list fewer than 27 values and the rest are zero-filled, so [0][12] is 0, no
// track.
const int LevelMap[4][27] = {
    {0, 1, 1, 1, 2, 2, 2, 2, 3, 1, 2, 4},
    {0, 2, 2, 1, 3, 2, 3, 1, 2, 2, 3, 2, 3, 3, 2, 3, 3, 3, 3, 2, 1, 4},
    {0, 1, 1, 2, 2, 2, 3, 3, 3, 1, 2, 3, 2, 3, 3, 2, 3, 3, 2, 4},
    {0, 3, 2, 2, 3, 2, 3, 2, 3, 3, 3, 1, 3, 3, 3, 3, 1, 3, 3, 1, 3, 3, 3, 2, 2, 1, 4},
};

SoundEngine* SoundEngine::m_pSoundEngine = nullptr;
SoundEvent* SoundEngine::s_musicEvent = nullptr;
SoundEvent* SoundEngine::s_ambienceEvent = nullptr;
int SoundEngine::s_musicState = 0;
bool SoundEngine::s_bMusicSwitch = true;

SoundEngine* SoundEngine::GetInstance() {
  if (!m_pSoundEngine) m_pSoundEngine = new SoundEngine();
  return m_pSoundEngine;
}

void SoundEngine::DestroyInstance() {
  if (!m_pSoundEngine) return;
  m_pSoundEngine->UnInit();
  SoundEngine* e = m_pSoundEngine;
  m_pSoundEngine = nullptr;
  // The destructor calls UnInit once more, which then finds no events and no system left to free.
  e->release();
}

SoundEngine::~SoundEngine() { UnInit(); }

void SoundEngine::SetMusicSwitch(bool on) { s_bMusicSwitch = on; }
bool SoundEngine::GetMusicSwitch() { return s_bMusicSwitch; }

bool SoundEngine::Init(float interval) {
  if (m_pSystem) UnInit();  // a second Init starts over instead of leaking the first system
  s_musicState = 0;
  if (eng::audio::System::create(&m_pSystem, eng::audio::kHeaderVersion) != Result::OK) {
    m_pSystem = nullptr;
    return false;
  }
  if (m_pSystem->initialize(1024, eng::audio::INIT_NORMAL, this) != Result::OK) {
    m_pSystem->release();
    m_pSystem = nullptr;
    return false;
  }
  for (const char* bank : kBanks) LoadBank(bank);
  // The callback captures this, so it must be unscheduled before the object goes; UnInit does so
  // with the same key and target.
  eng::Director::instance().getScheduler().schedule([this](float dt) { Update(dt); }, this, interval, false,
                                                    kUpdateKey);
  return true;
}

eng::audio::Bank SoundEngine::LoadBank(const std::string& name) {
  eng::audio::Bank bank;
  if (m_pSystem) m_pSystem->loadBankFile(kAssetPrefix + name, eng::audio::LOAD_BANK_NORMAL, &bank);
  return bank;
}

eng::audio::EventDescription SoundEngine::GetEvent(std::string_view path) {
  eng::audio::EventDescription d;
  if (m_pSystem) m_pSystem->getEvent(path, &d);
  return d;
}

Bus SoundEngine::GetBus(const char* path) {
  Bus bus;
  if (m_pSystem) m_pSystem->getBus(path, &bus);
  return bus;
}

void SoundEngine::Update(float dt) {
  if (m_pSystem) m_pSystem->update();
  // Counted even without a system, because SoundEvent uses the number as its play stamp.
  ++m_iUpdateCount;
  // FadeOut enters state 2 only when the pair exists, and the paths that delete the pair set state
  // 0, so both pointers are valid below.
  if (s_musicState != 2) return;
  // The volume falls from 1 by dt / m_fFadeTime: a fade of 2 with steps of 0.5 goes 0.75, 0.5,
  // 0.25, 0. A fade time of 0 or less takes it all at once and avoids the division.
  m_fFadeVolume -= m_fFadeTime > 0 ? dt / m_fFadeTime : 1.f;
  if (m_fFadeVolume <= 0) {
    StopMusic(true, true);
    // StopMusic has just deleted both events, so the volume calls below must not be reached.
    return;
  }
  s_musicEvent->SetVolume(m_fFadeVolume);
  s_ambienceEvent->SetVolume(m_fFadeVolume);
}

void SoundEngine::MakeBackgroundEvents() {
  s_musicEvent = new SoundEvent(1);
  s_musicEvent->Init(kMusicEvent, true);
  s_ambienceEvent = new SoundEvent(1);
  s_ambienceEvent->Init(kAmbienceEvent, true);
}

void SoundEngine::DestroyBackgroundEvents() {
  delete s_musicEvent;
  delete s_ambienceEvent;
  s_musicEvent = nullptr;
  s_ambienceEvent = nullptr;
}

void SoundEngine::PlayMusic(int) {
  // Cuts a running fade short and returns to state 0, without which the music would not start
  // below.
  if (s_musicState == 2) StopMusic(true, true);
  if (!s_musicEvent) MakeBackgroundEvents();
  s_ambienceEvent->SetVolume(1);
  // With the switch off the pair still exists, so its parameters can be set and MuteMusic can
  // start it later.
  if (s_musicState != 0 || !s_bMusicSwitch) return;
  s_ambienceEvent->Play();
  s_musicEvent->Play();
  s_musicState = 1;
}

void SoundEngine::StopMusic(bool immediate, bool destroyEvents) {
  if (!s_musicEvent) return;
  s_musicState = 0;
  s_musicEvent->Stop(immediate);
  s_ambienceEvent->Stop(immediate);
  if (destroyEvents) DestroyBackgroundEvents();
}

void SoundEngine::FadeOut(float seconds) {
  if (!s_musicEvent) return;
  // Nothing is heard until the next Update; a second call during a fade starts over from volume 1.
  s_musicState = 2;
  m_fFadeVolume = 1;
  m_fFadeTime = seconds;
}

float SoundEngine::MusicSwitchValue(int kind, int level) {
  if (kind == -1) return level != 0 ? 13.5f : 12.5f;
  if (kind < 0 || kind > 3 || level < 0 || level > 26) return 0;
  // The range test above keeps the index inside the table. Kind 0, level 4 holds track 2, which
  // gives 3.5.
  const int track = LevelMap[kind][level];
  return track >= 1 && track <= 4 ? kTrackSwitch[track] : 0.f;
}

float SoundEngine::AmbienceSwitchValue(int kind, int level) {
  switch (kind) {
    case 0: return 2.5f;
    case 1: return 3.5f;
    case 2: return 4.5f;
    // Kind 4 has an ambience value but no music value: MusicSwitchValue returns 0 for it.
    case 4: return 5.5f;
    case 3:
      if (level >= 1 && level <= 12) return 5.5f;
      if (level >= 13 && level <= 24) return 6.5f;
      if (level == 25 || level == 26) return 7.5f;
      return 0;
    case -1:
      if (level == 0) return 0.5f;
      if (level == 1) return 1.5f;
      if (level == 2) return 8.5f;
      return 9.5f;
    default: return 0;
  }
}

void SoundEngine::SetMusicParam(int kind, int level) {
  if (!s_musicEvent) return;
  const float x = MusicSwitchValue(kind, level);
  // MusicSwitchValue never returns a negative number, so the -1 left by SwitchMusic is an
  // unmistakable mark.
  if (m_fMusicSwitch < 0) {
    // A one-off switch took over: start the music again from the new value.
    s_musicEvent->Stop(false);
    s_musicEvent->Init(kMusicEvent, true);
    // Init made a fresh instance, so the value is set after it and before Play for the music to
    // begin there.
    s_musicEvent->SetParam("Switch", x);
    s_musicEvent->Play();
  } else {
    s_musicEvent->SetParam("Switch", x);
  }
  s_musicEvent->SetVolume(1);
  m_fMusicSwitch = x;
}

void SoundEngine::SetAmbParam(int kind, int level) {
  if (s_ambienceEvent) s_ambienceEvent->SetParam("Switch", AmbienceSwitchValue(kind, level));
}

void SoundEngine::SwitchMusic(int type) {
  if (!s_musicEvent) return;
  // From a base of 3.5, type 0 gives 3.5, type 1 gives 4.5, type 2 gives 3.5 + 2 - 0.3 = 5.2 and
  // type 3 gives 5.8.
  const float c = type == 2 ? 0.3f : type == 3 ? 0.7f : 0.f;
  s_musicEvent->SetParam("Switch", m_fMusicSwitch + float(type) - c);
  if (type >= 2) {
    // The base is given up here; SetMusicParam has to set a new one before another switch is
    // counted from it.
    m_fMusicSwitch = -1;
    s_ambienceEvent->SetVolume(1);
  } else {
    s_ambienceEvent->SetVolume(type == 1 ? 0.5f : 1.f);
  }
}

void SoundEngine::MuteMusic(bool mute) {
  GetBus("Bus:/Music").setMute(mute);
  // Reached when muting too, but PlayMusic tests the switch itself, so nothing starts while it is
  // off.
  if (s_musicState == 0) PlayMusic();
}

void SoundEngine::MuteEffect(bool mute) { GetBus("Bus:/FX").setMute(mute); }

void SoundEngine::StopEffect() { GetBus("Bus:/FX").stopAllEvents(StopMode::IMMEDIATE); }

void SoundEngine::ResumeMusic(bool resume, bool mixer) {
  eng::audio::LowLevelSystem low;
  const bool haveLow = m_pSystem && m_pSystem->getLowLevelSystem(&low) == Result::OK;
  if (mixer) {
    if (resume) {
      if (haveLow) low.mixerResume();
      m_bMixerSuspended = false;
    } else {
      if (haveLow) low.mixerSuspend();
      m_bMixerSuspended = true;
    }
    // The bus keeps its own pause state, so music paused by the menu is still paused after the
    // mixer resumes.
    return;
  }
  // A suspend can outlast the return to the foreground when the pause menu was open; without this,
  // resuming the bus alone would leave silence.
  if (resume && m_bMixerSuspended) {
    if (haveLow) low.mixerResume();
    m_bMixerSuspended = false;
  }
  Bus music = GetBus("Bus:/Music");
  bool paused = false;
  // paused == resume means the bus is in the opposite state to the one asked for; otherwise there
  // is nothing to change.
  if (music.getPaused(&paused) == Result::OK && paused == resume) music.setPaused(!resume);
}

void SoundEngine::ResumeEffect(bool resume) {
  Bus fx = GetBus("Bus:/FX");
  bool paused = false;
  if (fx.getPaused(&paused) == Result::OK && paused == resume) fx.setPaused(!resume);
}

float SoundEngine::GetObjectTextureValue(int kind) {
  // Kinds outside the table get 0.1, the same as kind 11.
  return kind >= 0 && kind <= 16 ? kTextureByKind[kind] : 0.1f;
}

void SoundEngine::UnInit() {
  // The events go first, while the system that made their instances still exists.
  DestroyBackgroundEvents();
  s_musicState = 0;
  if (!m_pSystem) return;
  // The director may already be gone at program exit, hence the null test.
  if (eng::Director* d = eng::Director::current()) d->getScheduler().unschedule(kUpdateKey, this);
  m_pSystem->release();
  m_pSystem = nullptr;
}
