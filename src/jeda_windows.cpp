#include "jeda.h"

#include "cmd_windows.h"
#include "teks.h"
#include "tombol_windows.h"

#include <iostream>
#include <limits>
#include <windows.h>

hasil_jeda jeda(std::istream& masuk)
{
    std::cout.flush();
    HANDLE konsol = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode    = 0;
    if (GetConsoleMode(konsol, &mode) != FALSE) {
        // cmd's PAUSE would take a key typed while cmd starts, before its
        // text shows: its text, in the language of Windows, but our wait.
        const auto teks = teks_pause_cmd();
        std::cout << (teks ? *teks : std::string(teks::jeda)) << std::flush;
        tunggu_tombol_konsol(konsol, mode);
        std::cout << std::endl;
    } else if (!pause_cmd()) {
        // From a file or a pipe the key is the rest of the side's line.
        std::cout << teks::jeda << std::flush;
        masuk.clear();
        masuk.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); // returns at once at end of input
        std::cout << std::endl;
    }
    return {};
}
