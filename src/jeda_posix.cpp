#include "jeda.h"

#include "teks.h"
#include "terminal.h"

#include <array>
#include <cerrno>
#include <iostream>
#include <limits>
#include <poll.h>
#include <unistd.h>

// No command processor here runs PAUSE, and system() would run whatever
// program of that name comes first on the search path: pause ourselves.

namespace {

// Waits for the terminal to hold something, then takes it. A read that
// waited itself would, once a shell has taken the terminal back before our
// Ctrl-Z handler could run, go on to take what is typed for the shell; each
// read that does not wait is checked anew for whether the terminal is ours.
bool ambil_satu_bita()
{
    pollfd masukan{STDIN_FILENO, POLLIN, 0};
    char bita = 0;
    for (;;) {
        const int siap = poll(&masukan, 1, -1);
        if (siap < 0 && errno == EINTR) {
            continue;
        }
        if (siap < 0 || (masukan.revents & POLLIN) == 0 || (masukan.revents & POLLHUP) != 0) {
            return false; // the terminal gone
        }
        // Held from before the read, so that a Ctrl-Z after it has taken
        // the key is certain to find the pause over, and waits.
        terminal_tahan_berhenti(true);
        const ssize_t dibaca = read(STDIN_FILENO, &bita, 1);
        if (dibaca == 1) {
            return true;
        }
        if (dibaca < 0 && errno != EINTR) {
            return false;
        }
        terminal_tahan_berhenti(false);
        // Nothing: another reader took it while we were stopped.
    }
}

// One key press is all the terminal sends for it at once: an arrow or F5 is
// an escape sequence, é two bytes. After the first byte, whatever follows
// within a tenth of a second is the same key, so nothing of it is left for
// the shell to run; a lone Esc ends the pause that much later. Timing, not
// parsing, because no table of sequences covers every terminal.
void tunggu_satu_tombol()
{
    if (!ambil_satu_bita()) {
        return;
    }
    constexpr std::size_t muat_satu_tombol = 64; // longer than any key's sequence
    std::array<char, muat_satu_tombol> sisa{};
    pollfd masukan{STDIN_FILENO, POLLIN, 0};
    constexpr int sepersepuluh_detik = 100;
    while (poll(&masukan, 1, sepersepuluh_detik) > 0 && read(STDIN_FILENO, sisa.data(), sisa.size()) > 0) {
    }
}

} // namespace

void jeda(std::istream& masuk)
{
    if (terminal_satu_tombol(teks::jeda)) {
        // The rest of the answer's line, read ahead, is no key press.
        tunggu_satu_tombol();
        terminal_pulihkan();
    } else {
        // From a file or a pipe the key is the rest of the side's line, so
        // that runs in turn take one line each; read ahead or not.
        std::cout << teks::jeda << std::flush;
        masuk.clear();
        masuk.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); // returns at once at end of input
    }
    std::cout << std::endl;
}

void kembalikan_sisa(std::istream& masuk)
{
    // What was read ahead goes back to the file; a pipe cannot take it back.
    masuk.clear();
    const auto letak = masuk.tellg();
    if (letak != std::istream::pos_type(-1)) {
        masuk.seekg(letak);
    }
}
