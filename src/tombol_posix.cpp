#include "tombol.h"

#include "pembaca.h"
#include "sinyal.h"
#include "terminal.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace {

constexpr int sepersepuluh_detik = 100;

enum class akhir_tunggu { tombol, sinyal, putus };

// Ctrl-Z: the terminal given back (by its handler already), then stopped
// until fg. A SIGCONT that came before the look below (fg typed before we
// got here) is seen, and the stop dropped: a stop signal would discard it,
// and nobody would continue us again. Left open: a SIGCONT between that
// look and the raise is discarded, and the program stays stopped until a
// second fg; only a machine slower than any person typing fg can make that
// happen. A shell that reads the terminal as soon as its child stops
// (dash, for sh -c persegi) waits in one-key mode's VMIN 1 until we give
// the terminal back; where the pause reads standard input itself (VMIN
// 0), it reads end of input instead.
void berhenti()
{
    if (sinyal_tertunda(SIGCONT)) {
        return;
    }
    terminal_kembalikan();
    if (!sinyal_berhenti(SIGTSTP)) {
        // Never stopped: an orphaned group (the program as a terminal's own
        // command, xterm -e) has no shell to continue it. The pause goes on.
        terminal_satu_tombol(false);
    }
}

// In the background the terminal and the screen are the shell's. One
// attempt, which the loop makes again until the terminal is ours: stop, as
// a job that wants its terminal does, until fg. Where that cannot stop us
// (a parent ignores SIGTTIN, or our group is orphaned), a tenth of a second
// off the terminal instead: fg then sends no SIGCONT to look for. A
// SIGCONT already come means fg since the last look: SIGTTIN would
// discard it, as Ctrl-Z's stop would. One that comes after the look is
// discarded all the same, but a shell gives the terminal before it sends
// SIGCONT: a terminal of our own once the stop waits calls the stop off.
void coba_berhenti_di_belakang()
{
    terminal_kembalikan();
    const auto di_depan = [] { return !terminal_di_latar_belakang(); };
    if (sinyal_tertunda(SIGCONT) || !sinyal_berhenti(SIGTTIN, di_depan)) {
        sinyal_tunggu(nullptr, 0, sepersepuluh_detik);
    }
}

// Until a key, the end of the terminal, or a signal that ends the program.
akhir_tunggu tunggu_tombol(std::string_view teks)
{
    pollfd masukan{pembaca(), POLLIN, 0};
    char bita = 0;
    for (;;) {
        // What came while held (a Ctrl-Z as the text was written), so that
        // each step below knows it.
        sinyal_tunggu(nullptr, 0, 0);
        if (sinyal_akhir() != 0) {
            return akhir_tunggu::sinyal;
        }
        if (sinyal_ambil_berhenti()) {
            berhenti();
        } else if (terminal_di_latar_belakang()) {
            coba_berhenti_di_belakang();
        } else if (terminal_satu_tombol_lagi()) {
            std::cout << '\n' << teks << std::flush; // again, on a line of its own
        } else if (sinyal_tunggu(&masukan, 1, -1) > 0 && !sinyal_ada()) {
            if ((masukan.revents & POLLHUP) != 0) {
                return akhir_tunggu::putus;
            }
            // Nothing (another reader took it), or the background's EIO:
            // look again. Any other failure: the terminal is gone.
            const ssize_t dibaca = read(pembaca(), &bita, 1);
            if (dibaca == 1) {
                return akhir_tunggu::tombol;
            }
            if (dibaca < 0 && errno != EINTR && errno != EAGAIN && !terminal_di_latar_belakang()) {
                return akhir_tunggu::putus;
            }
        }
    }
}

// One key press is all the terminal sends for it at once: an arrow or F5 is
// an escape sequence, é two bytes. What follows within a tenth of a second
// of the last byte is the same key, so nothing of it is left for the shell
// to run; every key ends the pause that much later. Timing, not parsing,
// because no table of sequences covers every terminal. A Ctrl-Z ends the
// key at once: what is typed after it is the shell's, and its shell, which
// may read the terminal right away, must find it given back. Left open: a
// Ctrl-Z between the last look and the read, with keys typed behind it in
// those microseconds, which no hand can do. Returns false when the terminal
// ended instead.
bool ambil_sisa_tombol()
{
    pollfd masukan{pembaca(), POLLIN, 0};
    constexpr std::size_t muat_satu_tombol = 64; // longer than any key's sequence
    std::array<char, muat_satu_tombol> sisa{};
    for (;;) {
        const int siap = sinyal_tunggu(&masukan, 1, sepersepuluh_detik);
        if (sinyal_ada()) {
            return true;
        }
        if (siap < 0 && errno == EINTR) {
            continue; // a stop and a continue in the middle of the key
        }
        if (siap > 0 && (masukan.revents & POLLHUP) != 0) {
            return false;
        }
        if (siap <= 0 || read(pembaca(), sisa.data(), sisa.size()) <= 0) {
            return true;
        }
    }
}

} // namespace

bool tunggu_satu_tombol(std::string_view teks)
{
    // The settings as found before anything else: a shell that sets its
    // own while the signals are being taken over (a Ctrl-Z with the
    // answer) gets back those it gave the job.
    terminal_buka();
    sinyal_ambil_alih(terminal_kembalikan);
    // Stopped by a Ctrl-Z that came with the answer, its shell may have the
    // terminal already: then one-key mode and the text wait for fg.
    if (!terminal_di_latar_belakang()) {
        terminal_satu_tombol(true);
        std::cout << teks << std::flush;
    }
    const akhir_tunggu akhir = tunggu_tombol(teks);
    const bool putus         = akhir == akhir_tunggu::putus || (akhir == akhir_tunggu::tombol && !ambil_sisa_tombol());
    // Everything is still held, so no handler runs in between: the handlers
    // and the terminal as found, then the signal that ended the pause
    // raised, and last the mask, which delivers it and whatever came
    // meanwhile with the signal's own action: a Ctrl-C ends the program
    // now, a Ctrl-Z during the key stops it.
    sinyal_kembalikan_penangan();
    terminal_tutup();
    if (const int sinyal = sinyal_akhir(); sinyal != 0) {
        static_cast<void>(std::raise(sinyal));
    } else if (sinyal_ambil_berhenti()) {
        static_cast<void>(std::raise(SIGTSTP));
    }
    sinyal_kembalikan_topeng();
    return !putus;
}
