#include "jeda.h"

#include <cstdlib>
#include <iostream>
#include <windows.h>

void jeda(std::istream& /*masuk*/)
{
    std::cout.flush();
    // What was typed or pasted before the answer showed, the rest of a
    // pasted side's line or the lines after it, would end the pause before
    // anyone read the answer: only a key pressed from now on counts.
    HANDLE konsol = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode    = 0;
    if (GetConsoleMode(konsol, &mode) != FALSE) {
        static_cast<void>(FlushConsoleInputBuffer(konsol)); // if refused, the pause is as before
    }
    // The command processor shows its own message and waits; its result
    // changes nothing we would do.
    static_cast<void>(std::system("PAUSE")); // NOLINT(cert-env33-c): fixed command, no outside input
}

void kembalikan_sisa(std::istream& /*masuk*/)
{
    // Standard input is read in text mode, with CR LF made LF: what was
    // read ahead no longer tells where in the file it stopped.
}
