#pragma once
// One sound a class plays: bound by number to an event of the table below,
// with its own instance. Every call is safe on an unbound event (it does
// nothing), and nothing starts while the music switch is off.
#include <string>

#include "engine/audio/Studio.h"

// The event paths by number; 0 and 125-139 are empty.
constexpr int kSoundEventCount = 140;
extern const char* const s_SoundEventName[kSoundEventCount];

class SoundEvent {
 public:
  // Every caller passes 1; stop-on-destroy starts true, Init sets it.
  explicit SoundEvent(int flag = 1);
  ~SoundEvent();
  SoundEvent(const SoundEvent&) = delete;
  SoundEvent& operator=(const SoundEvent&) = delete;

  bool Init(int index, bool stopOnDestroy);
  // Restarts from the beginning, in the centre.
  void Play();
  // Restarts from the beginning, placed left or right by the screen x (in
  // design pixels) of the object it comes from. Safe inside a physics
  // callback or a frame event: it only takes the audio lock briefly.
  void PlayAt(float screenX);
  // The stereo placement of a screen x: the screen's edges are at -0.8 and
  // 0.8, so an effect at the edge still reaches the far ear a little.
  static float PanForScreenX(float screenX);
  void Stop(bool immediate);
  // false pauses, true unpauses (only once started).
  void Resume(bool resume);
  int GetParam(const std::string& name) const;
  void SetParam(int index, float value);
  void SetParam(const std::string& name, float value);
  void SetVolume(float volume);
  void Mute(bool mute);
  bool IsValid() const;
  const char* GetEventName() const;
  void UnInit();

  int GetIndex() const { return m_iIndex; }
  int GetPlayStamp() const { return m_iPlayStamp; }
  const eng::audio::EventInstance& GetInstance() const { return m_pInstance; }

 private:
  eng::audio::EventDescription m_pDescription;
  eng::audio::EventInstance m_pInstance;
  int m_iIndex = 0;
  int m_iPlayStamp = 0;
  bool m_bStopOnDestroy = true;

  void Start(float pan);  // pan: -1 left .. 1 right
};
