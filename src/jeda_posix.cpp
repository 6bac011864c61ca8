#include "jeda.h"

#include "teks.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <termios.h>
#include <unistd.h>

// No command processor here runs PAUSE, and system() would run whatever
// program of that name comes first on the search path: pause ourselves.

namespace {

termios semula{}; // the terminal as we found it
constexpr std::array sinyal_akhir{SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// Ended during the pause: give the terminal back, then die of the same signal.
extern "C" void pulihkan_lalu_akhiri(int sinyal)
{
    static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &semula));
    static_cast<void>(std::signal(sinyal, SIG_DFL));
    static_cast<void>(std::raise(sinyal)); // delivered once we return
}

void tunggu_satu_bita()
{
    char bita = 0;
    while (read(STDIN_FILENO, &bita, 1) < 0 && errno == EINTR) {
    }
}

} // namespace

void jeda()
{
    const bool terminal = isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &semula) == 0;
    std::array<struct sigaction, sinyal_akhir.size()> lama{};
    if (terminal) {
        struct sigaction pulihkan {};
        pulihkan.sa_handler = pulihkan_lalu_akhiri;
        sigemptyset(&pulihkan.sa_mask);
        for (std::size_t i = 0; i < sinyal_akhir.size(); ++i) {
            sigaction(sinyal_akhir[i], &pulihkan, &lama[i]);
        }
        // One key, no Enter, no echo. Switch before the text shows, and
        // without flushing, so a key pressed at once is neither echoed nor lost.
        termios satu_tombol = semula;
        satu_tombol.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        satu_tombol.c_cc[VMIN]  = 1;
        satu_tombol.c_cc[VTIME] = 0;
        static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &satu_tombol));
    }

    std::cout << teks::jeda << std::flush;
    tunggu_satu_bita(); // returns at once at end of input

    if (terminal) {
        static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &semula));
        for (std::size_t i = 0; i < sinyal_akhir.size(); ++i) {
            sigaction(sinyal_akhir[i], &lama[i], nullptr);
        }
    }
    std::cout << std::endl;
}
