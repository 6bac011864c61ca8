#include "tombol_windows.h"

namespace {

// A second Enter, a bounce, or the rest of what was typed with the side
// comes within this of the text: nobody has read the answer by then.
constexpr DWORD sela_baca_ms = 300;

} // namespace

void tunggu_tombol_konsol(HANDLE konsol)
{
    DWORD mode = 0;
    static_cast<void>(GetConsoleMode(konsol, &mode));
    Sleep(sela_baca_ms);
    // One key, not a line, and not echoed. Set before the flush, so that
    // from outside the mode tells that what came before it is dropped.
    static_cast<void>(SetConsoleMode(konsol, 0));
    static_cast<void>(FlushConsoleInputBuffer(konsol)); // if refused, what was typed may end the wait
    wchar_t tombol = 0;
    DWORD dibaca   = 0;
    // Fails only when the console is gone: then nobody waits either.
    static_cast<void>(ReadConsoleW(konsol, &tombol, 1, &dibaca, nullptr));
    static_cast<void>(SetConsoleMode(konsol, mode));
}
