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

termios semula{};      // the terminal as we found it
termios satu_tombol{}; // one key, no Enter, no echo
constexpr std::array sinyal_akhir{SIGINT, SIGQUIT, SIGTERM, SIGHUP};

sigset_t hanya(int sinyal)
{
    sigset_t himpunan{};
    sigemptyset(&himpunan);
    sigaddset(&himpunan, sinyal);
    return himpunan;
}

void tangani(int sinyal, void (*penangan)(int), struct sigaction* lama = nullptr)
{
    struct sigaction baru {};
    baru.sa_handler = penangan;
    baru.sa_flags   = SA_RESTART; // a write cut short by Ctrl-Z must not fail
    sigemptyset(&baru.sa_mask);
    sigaction(sinyal, &baru, lama);
}

// Ended during the pause: give the terminal back, then die of the same signal.
extern "C" void pulihkan_lalu_akhiri(int sinyal)
{
    static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &semula));
    tangani(sinyal, SIG_DFL);
    static_cast<void>(std::raise(sinyal)); // delivered once we return
}

// Ctrl-Z: stop with the terminal as we found it, as the shell expects. On fg
// take one-key mode back and say again what we wait for, on a line of its own.
extern "C" void berhenti_sementara(int /*sinyal*/)
{
    const int galat = errno;
    static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &semula));
    const sigset_t tstp = hanya(SIGTSTP);
    tangani(SIGTSTP, SIG_DFL);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    static_cast<void>(std::raise(SIGTSTP)); // stopped here until SIGCONT
    sigprocmask(SIG_BLOCK, &tstp, nullptr); // a new Ctrl-Z waits until we return
    tangani(SIGTSTP, berhenti_sementara);
    // After bg this stops us on SIGTTOU, and completes on fg.
    static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &satu_tombol));
    // Nothing to do here about a failed write; fortified glibc wants its result taken.
    if (write(STDOUT_FILENO, "\n", 1) < 0 || write(STDOUT_FILENO, teks::jeda.data(), teks::jeda.size()) < 0) {
    }
    errno = galat;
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
    struct sigaction lama_tstp {};
    // Ctrl-Z waits until the text is out, so that it shows once, whole.
    const sigset_t tstp = hanya(SIGTSTP);
    sigset_t topeng{};
    sigprocmask(SIG_BLOCK, &tstp, &topeng);
    if (terminal) {
        for (std::size_t i = 0; i < sinyal_akhir.size(); ++i) {
            tangani(sinyal_akhir[i], pulihkan_lalu_akhiri, &lama[i]);
        }
        sigaction(SIGTSTP, nullptr, &lama_tstp);
        if (lama_tstp.sa_handler != SIG_IGN) { // our parent wants no stops
            tangani(SIGTSTP, berhenti_sementara);
        }
        // Switch before the text shows, and without flushing, so a key
        // pressed at once is neither echoed nor lost.
        satu_tombol = semula;
        satu_tombol.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        satu_tombol.c_cc[VMIN]  = 1;
        satu_tombol.c_cc[VTIME] = 0;
        static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &satu_tombol));
    }
    std::cout << teks::jeda << std::flush;
    sigprocmask(SIG_SETMASK, &topeng, nullptr);

    tunggu_satu_bita(); // returns at once at end of input

    // Ctrl-Z from here on stops us with the terminal already given back.
    sigprocmask(SIG_BLOCK, &tstp, nullptr);
    if (terminal) {
        static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &semula));
        sigaction(SIGTSTP, &lama_tstp, nullptr);
        for (std::size_t i = 0; i < sinyal_akhir.size(); ++i) {
            sigaction(sinyal_akhir[i], &lama[i], nullptr);
        }
    }
    sigprocmask(SIG_SETMASK, &topeng, nullptr);
    std::cout << std::endl;
}
