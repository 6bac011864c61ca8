#include "jeda.h"

#include "teks.h"
#include "terminal.h"

#include <array>
#include <cerrno>
#include <iostream>
#include <poll.h>
#include <unistd.h>

// No command processor here runs PAUSE, and system() would run whatever
// program of that name comes first on the search path: pause ourselves.

namespace {

// One key press is all the terminal sends for it at once: an arrow or F5 is
// an escape sequence, é two bytes. After the first byte, whatever follows
// within a tenth of a second is the same key, so nothing of it is left for
// the shell to run; a lone Esc ends the pause that much later. Timing, not
// parsing, because no table of sequences covers every terminal.
void tunggu_satu_tombol()
{
    constexpr std::size_t muat_satu_tombol = 64; // longer than any key's sequence
    std::array<char, muat_satu_tombol> tombol{};
    ssize_t dibaca = 0;
    while ((dibaca = read(STDIN_FILENO, tombol.data(), 1)) < 0 && errno == EINTR) {
    }
    if (dibaca != 1) {
        return; // end of input, or the terminal gone
    }
    terminal_tahan_berhenti();
    pollfd masukan{STDIN_FILENO, POLLIN, 0};
    constexpr int sepersepuluh_detik = 100;
    while (poll(&masukan, 1, sepersepuluh_detik) > 0 && read(STDIN_FILENO, tombol.data(), tombol.size()) > 0) {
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
        // From a file or a pipe the key is the next byte, read ahead or not.
        std::cout << teks::jeda << std::flush;
        masuk.clear();
        static_cast<void>(masuk.get()); // returns at once at end of input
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
