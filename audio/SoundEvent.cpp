/*
 * Wraps one audio event instance, chosen by an index into the event name table. Init looks up the
 * description through SoundEngine and creates the instance; Play and PlayAt both lead to Start,
 * which does nothing more than stop the earlier run while the music switch is off. A non-zero play
 * stamp marks a started event, and with 0 both Stop and Resume do nothing.
 */
#include "audio/SoundEvent.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundEngine.h"
#include "engine/director/Director.h"

using eng::audio::EventDescription;
using eng::audio::EventInstance;
using eng::audio::Result;
using eng::audio::StopMode;

SoundEvent::SoundEvent(int) {}

SoundEvent::~SoundEvent() {
  // Has to come before UnInit, which releases the instance that Stop acts on.
  if (m_bStopOnDestroy) Stop(false);
  UnInit();
}

bool SoundEvent::Init(int index, bool stopOnDestroy) {
  UnInit();
  m_bStopOnDestroy = stopOnDestroy;
  // Stored after UnInit, which zeroes it, and kept even when Init fails, so that Start can try
  // again with the same index.
  m_iIndex = index;
  if (index < 1 || index >= kSoundEventCount || !*s_SoundEventName[index]) return false;
  if (!m_pDescription.isValid()) m_pDescription = SoundEngine::GetInstance()->GetEvent(s_SoundEventName[index]);
  if (!m_pDescription.isValid()) return false;
  m_iPlayStamp = 0;
  return m_pDescription.createInstance(&m_pInstance) == Result::OK;
}

float SoundEvent::PanForScreenX(float screenX) {
  constexpr float kEdge = 0.8f;
  const float width = eng::Director::current() ? eng::Director::current()->getVisibleSize().width : 0.f;
  if (!(width > 0) || !std::isfinite(screenX)) return 0;
  // On a view 1000 wide, x = 750 gives 2 * 750 / 1000 - 1 = 0.5 and a pan of 0.4; points off the
  // screen end at -0.8 or 0.8.
  return std::clamp(2 * screenX / width - 1, -1.f, 1.f) * kEdge;
}

void SoundEvent::PlayAt(float screenX) { Start(PanForScreenX(screenX)); }

void SoundEvent::Play() { Start(0); }

void SoundEvent::Start(float pan) {
  // Comes before the switch test, so an earlier run is stopped even when no new one may start.
  if (m_iPlayStamp != 0) m_pInstance.stop(StopMode::IMMEDIATE);
  if (!SoundEngine::GetMusicSwitch()) return;
  // The stamp marks "started"; it is never 0, even for a sound played before the first update.
  m_iPlayStamp = std::max(1, SoundEngine::GetInstance()->GetUpdateCount());
  if (!m_pInstance.isValid() && !Init(m_iIndex, false)) return;
  m_pInstance.setPan(pan);
  m_pInstance.start();
}

void SoundEvent::Stop(bool immediate) {
  if (m_iPlayStamp == 0) return;
  m_pInstance.stop(immediate ? StopMode::IMMEDIATE : StopMode::ALLOWFADEOUT);
  m_iPlayStamp = 0;
}

void SoundEvent::Resume(bool resume) {
  if (m_iPlayStamp != 0) m_pInstance.setPaused(!resume);
}

int SoundEvent::GetParam(const std::string& name) const {
  eng::audio::ParameterDescription p;
  if (m_pDescription.getParameter(name, &p) != Result::OK) return -1;
  return p.index;
}

void SoundEvent::SetParam(int index, float value) { m_pInstance.setParameterValueByIndex(index, value); }

void SoundEvent::SetParam(const std::string& name, float value) { SetParam(GetParam(name), value); }

void SoundEvent::SetVolume(float volume) { m_pInstance.setVolume(volume); }

void SoundEvent::Mute(bool mute) { SetVolume(mute ? 0.f : 1.f); }

bool SoundEvent::IsValid() const { return m_pInstance.isValid(); }

const char* SoundEvent::GetEventName() const {
  return m_iIndex >= 0 && m_iIndex < kSoundEventCount ? s_SoundEventName[m_iIndex] : "";
}

void SoundEvent::UnInit() {
  m_pInstance.release();
  m_pInstance = EventInstance();
  m_pDescription = EventDescription();
  m_iIndex = 0;
}
