#pragma once
// One-shot interface sounds of the menus, by event number: each plays to its
// end even when the screen that started it goes. The last number played is
// kept for the tests.
void playScreenSound(int index);
int lastScreenSound();
