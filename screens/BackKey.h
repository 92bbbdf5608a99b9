#pragma once
// The back key (Esc, the Android back button): the front-most screen does
// what its own back control does. In a battle the pause menu opens; the open
// pause menu continues; the area map zooms out or goes to the title; game
// over goes to the title; the title opens (or closes) its menu; the login
// screen closes its agreement panel. Elsewhere it does nothing (logged).
// Runs at the start of a frame, outside every call-back.
bool dispatchBackKey();
