#pragma once

#include <windows.h>

// Waits on the console for one key pressed no sooner than a moment after
// this is called: everything typed before is dropped, and a key already
// down then ends nothing until it is let go. Shift, Ctrl, Alt, Caps Lock,
// Num Lock and the Windows key alone are no key, as for PAUSE. `mode` is
// the console's mode as found, given back at the end.
void tunggu_tombol_konsol(HANDLE konsol, DWORD mode);
