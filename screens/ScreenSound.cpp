/*
 * Records the requested number first, then plays the event if it initialises.
 */
#include "screens/ScreenSound.h"

#include "audio/SoundEvent.h"

namespace {
int s_lastSound = 0;
}

void playScreenSound(int index) {
  s_lastSound = index;
  SoundEvent event(1);
  if (event.Init(index, false)) event.Play();
}

int lastScreenSound() { return s_lastSound; }
