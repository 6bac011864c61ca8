#include "terminal.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace {

termios semula{};      // the terminal as we found it
termios satu_tombol{}; // one key, no Enter, no echo
std::string_view teks_jeda;
constexpr std::array sinyal_akhir{SIGINT, SIGQUIT, SIGTERM, SIGHUP};
std::array<struct sigaction, sinyal_akhir.size()> lama_akhir{};
struct sigaction lama_tstp {};
struct sigaction lama_cont {};
sigset_t topeng{}; // the signal mask as we found it

sigset_t hanya(int sinyal)
{
    sigset_t himpunan{};
    sigemptyset(&himpunan);
    sigaddset(&himpunan, sinyal);
    return himpunan;
}

void tangani(int sinyal, void (*penangan)(int), struct sigaction* lama = nullptr, int tahan = 0)
{
    struct sigaction baru {};
    baru.sa_handler = penangan;
    baru.sa_flags   = SA_RESTART; // a write cut short by Ctrl-Z must not fail
    sigemptyset(&baru.sa_mask);
    if (tahan != 0) {
        sigaddset(&baru.sa_mask, tahan); // waits until the handler is done
    }
    sigaction(sinyal, &baru, lama);
}

bool tertunda(int sinyal)
{
    sigset_t himpunan{};
    return sigpending(&himpunan) == 0 && sigismember(&himpunan, sinyal) == 1;
}

// The shell may have taken the terminal back before a Ctrl-Z reaches us (it
// sees only its own child stop, and that may be a parent of ours). A change
// from the background would then stop us on SIGTTOU, for good: nobody knows
// to continue us. Ignoring SIGTTOU lets the change through.
void kembalikan_terminal()
{
    struct sigaction lama {};
    tangani(SIGTTOU, SIG_IGN, &lama);
    static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &semula));
    sigaction(SIGTTOU, &lama, nullptr);
}

// Ended during the pause: give the terminal back, then die of the same signal.
extern "C" void pulihkan_lalu_akhiri(int sinyal)
{
    kembalikan_terminal();
    tangani(sinyal, SIG_DFL);
    static_cast<void>(std::raise(sinyal)); // delivered once we return
}

// One-key mode back, if someone has changed the terminal meanwhile (a shell
// gives itself its own settings back), and, when `tampilkan`, what we wait
// for again on a line of its own.
void ambil_kembali(bool tampilkan)
{
    termios kini{};
    if (tcgetattr(STDIN_FILENO, &kini) != 0 || (kini.c_lflag & (ICANON | ECHO)) == 0) {
        return;
    }
    static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &satu_tombol));
    // Nothing to do here about a failed write; fortified glibc wants its result taken.
    if (tampilkan && (write(STDOUT_FILENO, "\n", 1) < 0 || write(STDOUT_FILENO, teks_jeda.data(), teks_jeda.size()) < 0)) {
    }
}

// Ctrl-Z: stop with the terminal as we found it, as the shell expects.
extern "C" void berhenti_sementara(int /*sinyal*/)
{
    const int galat     = errno;
    const sigset_t tstp = hanya(SIGTSTP);
    // SIGTSTP is held while we run, so the stop is pending from here on, and
    // a SIGCONT sent from now on discards it. One sent before (fg has come
    // already, and nobody would continue us again) is seen just below, and
    // the stop dropped. That leaves the kernel no window. Under qemu-user,
    // which holds signals itself and stops the program with a SIGSTOP of its
    // own, a SIGCONT after that look is not seen: there a fg typed before
    // the program has stopped can leave it stopped.
    tangani(SIGTSTP, SIG_DFL);
    static_cast<void>(std::raise(SIGTSTP));
    if (tertunda(SIGCONT)) {
        tangani(SIGTSTP, SIG_IGN); // drops the pending stop
    }
    kembalikan_terminal();
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr); // stopped here until SIGCONT
    sigprocmask(SIG_BLOCK, &tstp, nullptr);   // a new Ctrl-Z waits until we return
    // Not stopped, and not continued: an orphaned process group (the
    // program as a terminal's own command, xterm -e) never stops, since no
    // shell could continue it. The pause goes on.
    if (!tertunda(SIGCONT)) {
        ambil_kembali(false);
    }
    tangani(SIGTSTP, berhenti_sementara, nullptr, SIGCONT);
    errno = galat;
}

// Continued, whether our Ctrl-Z handler ran or fg came before it could. In
// the background (bg) the terminal and the screen are the shell's: stop
// again, as a job that wants its terminal does, so that fg continues us,
// and this handler runs again for that SIGCONT, then in the foreground.
extern "C" void lanjutkan(int /*sinyal*/)
{
    const int galat   = errno;
    const pid_t depan = tcgetpgrp(STDIN_FILENO);
    struct sigaction ttin {};
    if (depan >= 0 && depan != getpgrp()) {
        if (sigaction(SIGTTIN, nullptr, &ttin) == 0 && ttin.sa_handler != SIG_IGN) {
            static_cast<void>(std::raise(SIGTTIN)); // an orphaned group is not stopped, and goes on
        }
    } else {
        ambil_kembali(true);
    }
    errno = galat;
}

// A signal our parent ignores stays ignored, as it asked (nohup, trap '').
void tangani_kecuali_diabaikan(int sinyal, void (*penangan)(int), struct sigaction& lama, int tahan = 0)
{
    sigaction(sinyal, nullptr, &lama);
    if (lama.sa_handler != SIG_IGN) {
        tangani(sinyal, penangan, nullptr, tahan);
    }
}

} // namespace

bool terminal_satu_tombol(std::string_view teks)
{
    if (isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &semula) != 0) {
        return false;
    }
    teks_jeda = teks;
    // Ctrl-Z waits until the text is out, so that it shows once, whole.
    const sigset_t tstp = hanya(SIGTSTP);
    sigprocmask(SIG_BLOCK, &tstp, &topeng);
    for (std::size_t i = 0; i < sinyal_akhir.size(); ++i) {
        tangani_kecuali_diabaikan(sinyal_akhir[i], pulihkan_lalu_akhiri, lama_akhir[i]);
    }
    tangani_kecuali_diabaikan(SIGTSTP, berhenti_sementara, lama_tstp, SIGCONT);
    tangani(SIGCONT, lanjutkan, &lama_cont, SIGTSTP);
    // Switch before the text shows, and without flushing, so a key pressed
    // at once, even before Enter's line was read, is neither echoed nor lost.
    satu_tombol = semula;
    satu_tombol.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    satu_tombol.c_cc[VMIN]  = 0; // a read takes what is there and never waits
    satu_tombol.c_cc[VTIME] = 0;
    static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &satu_tombol));
    std::cout << teks << std::flush;
    sigprocmask(SIG_SETMASK, &topeng, nullptr);
    return true;
}

void terminal_tahan_berhenti(bool tahan)
{
    // Released, the mask is as we found it, which may hold Ctrl-Z itself.
    const sigset_t tstp = hanya(SIGTSTP);
    sigprocmask(tahan ? SIG_BLOCK : SIG_SETMASK, tahan ? &tstp : &topeng, nullptr);
}

void terminal_pulihkan()
{
    terminal_tahan_berhenti(true);
    kembalikan_terminal();
    sigaction(SIGTSTP, &lama_tstp, nullptr);
    sigaction(SIGCONT, &lama_cont, nullptr);
    for (std::size_t i = 0; i < sinyal_akhir.size(); ++i) {
        sigaction(sinyal_akhir[i], &lama_akhir[i], nullptr);
    }
    sigprocmask(SIG_SETMASK, &topeng, nullptr);
}
