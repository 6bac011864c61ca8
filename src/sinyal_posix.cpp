#include "sinyal.h"

#include <algorithm>
#include <array>
#include <csignal>

namespace {

// What ends no program, or cannot be caught: ignored by its own action,
// SIGKILL, and the signals of job control. Every other signal ends the
// program by its own action.
constexpr std::array bukan_akhir{SIGCHLD, SIGURG, SIGWINCH, SIGKILL, SIGSTOP, SIGTSTP, SIGCONT, SIGTTIN, SIGTTOU};

// Raised by the program's own instruction: a fault cannot wait until the
// pause lets it in (held, the kernel ends the program at once).
constexpr std::array sinyal_galat{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

template <typename Daftar> bool di(const Daftar& daftar, int sinyal)
{
    return std::find(daftar.begin(), daftar.end(), sinyal) != daftar.end();
}

std::array<struct sigaction, NSIG> semula{};
std::array<bool, NSIG> diambil{};
sigset_t topeng_semula{}; // as found
sigset_t topeng_jeda{};   // every signal taken but the faults, and SIGTTIN and SIGTTOU
sigset_t topeng_tahan{};  // both: the mask through the pause

volatile std::sig_atomic_t akhir          = 0;
volatile std::sig_atomic_t minta_berhenti = 0;
void (*pulihkan)()                        = nullptr; // gives the terminal back, from a handler too

// One store each. It runs with every signal taken held (sa_mask), so no
// handler cuts into another, and the first ending signal is the one that
// ends the program; the kernel never keeps a SIGTSTP and a SIGCONT pending
// together, so the word left is the newer signal's. A Ctrl-Z gives the
// terminal back here and now: a shell that sees only its own child stop
// (busybox sh, for sh -c persegi) takes the terminal and notes its
// settings at once. The pause lets signals in only while it waits, so
// this never cuts into one of its own steps with the terminal.
extern "C" void catat(int sinyal)
{
    if (sinyal == SIGTSTP) {
        minta_berhenti = 1;
        pulihkan();
    } else if (sinyal == SIGCONT) {
        minta_berhenti = 0;
    } else if (akhir == 0) {
        akhir = sinyal;
    }
}

// A fault, wherever it comes: the terminal given back with calls a handler
// may make, then the signal again at its own action (SA_RESETHAND put it
// back), let through at once (SA_NODEFER), as vim's deadly signals are.
extern "C" void akhiri_galat(int sinyal)
{
    pulihkan();
    static_cast<void>(std::raise(sinyal));
}

void pasang(int sinyal)
{
    struct sigaction baru {};
    baru.sa_mask = topeng_jeda;
    if (di(sinyal_galat, sinyal)) {
        baru.sa_handler = akhiri_galat;
        baru.sa_flags   = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    } else {
        baru.sa_handler = catat;
    }
    sigaction(sinyal, &baru, nullptr);
}

} // namespace

void sinyal_ambil_alih(void (*kembalikan_terminal)())
{
    akhir          = 0;
    minta_berhenti = 0;
    pulihkan       = kembalikan_terminal;
    // Held: every signal that ends the program but the faults, Ctrl-Z, and
    // SIGCONT, which cancels a stop. Held too, a read or a change of the
    // terminal from the background fails or goes through instead of
    // stopping the program (the kernel treats a held SIGTTIN or SIGTTOU as
    // ignored): a read never takes what was typed for the shell. The C
    // library's own signals refuse to be added, and to be taken.
    sigemptyset(&topeng_jeda);
    for (int sinyal = 1; sinyal < NSIG; ++sinyal) {
        if ((!di(bukan_akhir, sinyal) && !di(sinyal_galat, sinyal)) || sinyal == SIGTSTP || sinyal == SIGCONT || sinyal == SIGTTIN ||
            sinyal == SIGTTOU) {
            static_cast<void>(sigaddset(&topeng_jeda, sinyal));
        }
    }
    sigprocmask(SIG_BLOCK, &topeng_jeda, &topeng_semula);
    sigprocmask(SIG_BLOCK, nullptr, &topeng_tahan);
    for (std::size_t i = 1; i < diambil.size(); ++i) {
        const int sinyal = static_cast<int>(i);
        const bool layak = !di(bukan_akhir, sinyal) || sinyal == SIGTSTP || sinyal == SIGCONT;
        // A signal the parent ignores stays ignored (nohup, trap ''), but
        // SIGCONT, which continues the program whatever its action.
        diambil[i] = layak && sigaction(sinyal, nullptr, &semula[i]) == 0 && (semula[i].sa_handler != SIG_IGN || sinyal == SIGCONT);
        if (diambil[i]) {
            pasang(sinyal);
        }
    }
}

void sinyal_kembalikan_penangan()
{
    for (std::size_t i = 1; i < diambil.size(); ++i) {
        if (diambil[i]) {
            sigaction(static_cast<int>(i), &semula[i], nullptr);
        }
    }
}

void sinyal_kembalikan_topeng()
{
    sigprocmask(SIG_SETMASK, &topeng_semula, nullptr);
}

int sinyal_akhir()
{
    return akhir;
}

bool sinyal_ambil_berhenti()
{
    const bool minta = minta_berhenti != 0;
    minta_berhenti   = 0;
    return minta;
}

void sinyal_kirim_ke_kelompok(int sinyal)
{
    if (sinyal == SIGTSTP && diambil[SIGTSTP] && sigismember(&topeng_semula, SIGTSTP) != 1) {
        pulihkan();
    }
    static_cast<void>(kill(0, sinyal));
}

bool sinyal_ada()
{
    return akhir != 0 || minta_berhenti != 0;
}

bool sinyal_tertunda(int sinyal)
{
    sigset_t himpunan{};
    return sigpending(&himpunan) == 0 && sigismember(&himpunan, sinyal) == 1;
}

int sinyal_tunggu(pollfd* fd, nfds_t jumlah, int ms)
{
    // The mask as found, which may hold some of these itself, and SIGTTIN
    // and SIGTTOU held still.
    sigset_t boleh = topeng_semula;
    sigaddset(&boleh, SIGTTIN);
    sigaddset(&boleh, SIGTTOU);
    const timespec batas{ms / 1000, (ms % 1000) * 1000000L};
    const int siap = ppoll(fd, jumlah, ms < 0 ? nullptr : &batas, &boleh);
    if (siap > 0) {
        // Ready, ppoll holds again what came with it: let that in too, so
        // that a Ctrl-Z typed just before a key is seen before the key.
        const timespec sekarang{0, 0};
        static_cast<void>(ppoll(nullptr, 0, &sekarang, &boleh));
    }
    return siap;
}

bool sinyal_berhenti(int sinyal, bool (*batal)())
{
    if (sigismember(&topeng_semula, sinyal) == 1) {
        return false; // the parent holds it: so do we
    }
    // A SIGCONT held already (a fg since the caller looked) is a continue
    // that the stop would discard: looked for last, just before it.
    if (sinyal_tertunda(SIGCONT)) {
        return true;
    }
    // Raised while held, the stop waits; let through alone, it stops the
    // program right there, until a SIGCONT, which stays held, so that
    // whether one came shows afterwards. Ctrl-Z stops as SIGTSTP's own
    // action would; SIGTTIN has the action it was found with.
    struct sigaction penangan {};
    struct sigaction bawaan {};
    bawaan.sa_handler = SIG_DFL;
    const bool tstp   = sinyal == SIGTSTP;
    if (tstp) {
        sigaction(sinyal, &bawaan, &penangan);
    }
    static_cast<void>(std::raise(sinyal));
    // Called off, the stop is taken back while still held.
    const bool dibatalkan = batal != nullptr && batal();
    if (dibatalkan) {
        sigset_t ini{};
        sigemptyset(&ini);
        sigaddset(&ini, sinyal);
        const timespec sekarang{0, 0};
        static_cast<void>(sigtimedwait(&ini, nullptr, &sekarang));
    } else {
        sigset_t hanya_ini = topeng_tahan;
        sigdelset(&hanya_ini, sinyal);
        sigprocmask(SIG_SETMASK, &hanya_ini, nullptr);
        sigprocmask(SIG_SETMASK, &topeng_tahan, nullptr);
    }
    if (tstp) {
        sigaction(sinyal, &penangan, nullptr);
    }
    // A SIGCONT held means continued. A Ctrl-Z come since discards that
    // SIGCONT, so one held instead means continued too: an orphan's is
    // never stopped by it either, and its turn comes next round. One look
    // at both, as the kernel keeps only the newer.
    sigset_t tertunda{};
    const bool dilihat = sigpending(&tertunda) == 0;
    return dibatalkan || (dilihat && (sigismember(&tertunda, SIGCONT) == 1 || sigismember(&tertunda, SIGTSTP) == 1));
}
