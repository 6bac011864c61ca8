#pragma once

// Names the console window after the program while it runs, where the
// window is the program's own (started by a double click): a console it
// shares with a shell keeps the shell's title. Nothing elsewhere: a
// terminal's title is its user's.
#ifdef _WIN32
void beri_judul();
#else
inline void beri_judul()
{
}
#endif
