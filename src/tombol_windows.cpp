#include "tombol_windows.h"

#include <array>

namespace {

// A second Enter, a bounce, or the rest of what was typed with the side
// comes within this of the text: nobody has read the answer by then.
constexpr DWORD sela_baca_ms = 300;

constexpr WORD muat_kode      = 256;     // every virtual-key code
constexpr USHORT sedang_turun = 0x8000U; // GetAsyncKeyState's bit of a key down now

bool hanya_pengubah(WORD kode)
{
    switch (kode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

// The keys down now. The console's events cannot tell an auto-repeat from
// a new press; the keyboard's own state can.
std::array<bool, muat_kode> tombol_ditahan()
{
    std::array<bool, muat_kode> ditahan{};
    for (WORD kode = 1; kode < muat_kode; ++kode) {
        ditahan[kode] = (static_cast<USHORT>(GetAsyncKeyState(kode)) & sedang_turun) != 0;
    }
    return ditahan;
}

} // namespace

void tunggu_tombol_konsol(HANDLE konsol, DWORD mode)
{
    Sleep(sela_baca_ms);
    // Key events, not characters: an arrow or F5 gives none. Set before the
    // flush, so that from outside the mode tells that what came before it
    // is dropped.
    static_cast<void>(SetConsoleMode(konsol, 0));
    static_cast<void>(FlushConsoleInputBuffer(konsol)); // if refused, what was typed may end the wait
    // After the flush: a key pressed in between counts as one from before.
    std::array<bool, muat_kode> ditahan = tombol_ditahan();
    for (;;) {
        INPUT_RECORD kejadian{};
        DWORD dibaca = 0;
        // Fails only when the console is gone: then nobody waits either.
        if (ReadConsoleInputW(konsol, &kejadian, 1, &dibaca) == FALSE || dibaca == 0) {
            break;
        }
        if (kejadian.EventType != KEY_EVENT) {
            continue;
        }
        const KEY_EVENT_RECORD& tombol = kejadian.Event.KeyEvent;
        const WORD kode                = tombol.wVirtualKeyCode % muat_kode;
        if (tombol.bKeyDown == FALSE) {
            ditahan[kode] = false;
        } else if (!ditahan[kode] && !hanya_pengubah(kode)) {
            break;
        }
    }
    static_cast<void>(SetConsoleMode(konsol, mode));
}
