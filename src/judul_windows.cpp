#include "judul.h"

#include "teks.h"

#include <string>
#include <windows.h>

void beri_judul()
{
    // Alone on its console, the program was given it at its start; any
    // other process on it, a shell most likely, was there first.
    DWORD proses = 0;
    if (GetConsoleProcessList(&proses, 1) == 1) {
        static_cast<void>(SetConsoleTitleA(std::string(teks::judul).c_str())); // only a name: nothing to do if refused
    }
}
