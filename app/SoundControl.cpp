#include "app/SoundControl.h"

#include "audio/SoundEngine.h"

void soundEngineStart(float interval) { SoundEngine::GetInstance()->Init(interval); }

void soundMusicSwitch(bool on, bool changed) {
  // Set before the mute, so that unmuting can start the music.
  SoundEngine::SetMusicSwitch(on);
  if (changed) SoundEngine::GetInstance()->MuteMusic(!on);
}

void soundResume(bool resume, bool mixer) {
  SoundEngine::GetInstance()->ResumeMusic(resume, mixer);
  SoundEngine::GetInstance()->ResumeEffect(resume);
}
