#pragma once

#include <windows.h>

// Waits on the console for one key that gives a character, as PAUSE does
// (Shift or an arrow alone is none), pressed no sooner than a moment after
// this is called: everything typed before is dropped.
void tunggu_tombol_konsol(HANDLE konsol);
