#pragma once
// The start-up and global-state calls on the sound engine, in one place.

// Creates the sound engine if needed and initialises it with its update interval.
void soundEngineStart(float interval);
// The music switch: while it is off no sound starts at all. `changed`: the
// switch was flipped, so the music bus is muted or unmuted too.
void soundMusicSwitch(bool on, bool changed);
// Pauses (false) or resumes (true) the music, then the effects. mixer: the
// whole mixer (background) rather than the music bus (pause menu).
void soundResume(bool resume, bool mixer);
