#include "sinyal.h"

#include <array>
#include <csignal>

namespace {

// Those that end the program, Ctrl-Z, and SIGCONT, which cancels a stop.
constexpr std::array sinyal_diambil{SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT};

std::array<struct sigaction, sinyal_diambil.size()> semula{};
std::array<bool, sinyal_diambil.size()> diambil{};
sigset_t topeng_semula{}; // as found
sigset_t topeng_jeda{};   // all of the above, and SIGTTIN and SIGTTOU
sigset_t topeng_tahan{};  // both: the mask through the pause

volatile std::sig_atomic_t akhir          = 0;
volatile std::sig_atomic_t minta_berhenti = 0;

// One store each. It runs with every signal taken held (sa_mask), so no
// handler cuts into another; and the kernel never keeps a SIGTSTP and a
// SIGCONT pending together, so the word left is the newer signal's.
extern "C" void catat(int sinyal)
{
    if (sinyal == SIGTSTP) {
        minta_berhenti = 1;
    } else if (sinyal == SIGCONT) {
        minta_berhenti = 0;
    } else {
        akhir = sinyal;
    }
}

void pasang(int sinyal, void (*penangan)(int))
{
    struct sigaction baru {};
    baru.sa_handler = penangan;
    baru.sa_mask    = topeng_jeda;
    sigaction(sinyal, &baru, nullptr);
}

} // namespace

void sinyal_ambil_alih()
{
    akhir          = 0;
    minta_berhenti = 0;
    sigemptyset(&topeng_jeda);
    for (const int sinyal : sinyal_diambil) {
        sigaddset(&topeng_jeda, sinyal);
    }
    // Held, a read or a change of the terminal from the background fails or
    // goes through instead of stopping the program (the kernel treats a
    // held SIGTTIN or SIGTTOU as ignored): a read never takes what was
    // typed for the shell.
    sigaddset(&topeng_jeda, SIGTTIN);
    sigaddset(&topeng_jeda, SIGTTOU);
    sigprocmask(SIG_BLOCK, &topeng_jeda, &topeng_semula);
    sigprocmask(SIG_BLOCK, nullptr, &topeng_tahan);
    for (std::size_t i = 0; i < sinyal_diambil.size(); ++i) {
        sigaction(sinyal_diambil[i], nullptr, &semula[i]);
        // A signal the parent ignores stays ignored (nohup, trap ''), but
        // SIGCONT, which continues the program whatever its action.
        diambil[i] = semula[i].sa_handler != SIG_IGN || sinyal_diambil[i] == SIGCONT;
        if (diambil[i]) {
            pasang(sinyal_diambil[i], catat);
        }
    }
}

void sinyal_kembalikan_penangan()
{
    for (std::size_t i = 0; i < sinyal_diambil.size(); ++i) {
        if (diambil[i]) {
            sigaction(sinyal_diambil[i], &semula[i], nullptr);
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

bool sinyal_minta_berhenti()
{
    const bool minta = minta_berhenti != 0;
    minta_berhenti   = 0;
    return minta;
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
    return dibatalkan || sinyal_tertunda(SIGCONT);
}
