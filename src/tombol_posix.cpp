#include "tombol.h"

#include "pembaca.h"
#include "sinyal.h"
#include "terminal.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <span>
#include <unistd.h>

namespace {

constexpr int sepersepuluh_detik = 100;

enum class akhir_tunggu { tombol, sinyal, putus };

// Ctrl-Z: the terminal given back (by its handler already), then stopped
// until fg. A SIGCONT that came before the look below (fg typed before we
// got here) is seen, and the stop dropped: a stop signal would discard it,
// and nobody would continue us again; sinyal_berhenti looks once more just
// before the stop. Left open: a SIGCONT between that last look and the
// raise is discarded, and the program stays stopped until a second fg;
// only a machine slower than any person typing fg can make that happen.
// A shell that reads the terminal as soon as its child stops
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
// discard it, as Ctrl-Z's stop would (sinyal_berhenti looks). One that
// comes after the look is discarded all the same, but a shell gives the
// terminal before it sends SIGCONT: a terminal of our own once the stop
// waits calls the stop off.
void coba_berhenti_di_belakang()
{
    terminal_kembalikan();
    const auto di_depan = [] { return !terminal_di_latar_belakang(); };
    if (!sinyal_berhenti(SIGTTIN, di_depan)) {
        sinyal_tunggu(nullptr, 0, sepersepuluh_detik);
    }
}

// Until a key, the end of the terminal, or a signal that ends the program.
akhir_tunggu tunggu_tombol(std::string_view teks, char& bita)
{
    pollfd masukan{pembaca(), POLLIN, 0};
    bool gagal = false; // the last round's read failed
    for (;;) {
        // What came while held (a Ctrl-Z as the text was written), so that
        // each step below knows it.
        sinyal_tunggu(nullptr, 0, 0);
        if (sinyal_akhir() != 0) {
            return akhir_tunggu::sinyal;
        }
        if (sinyal_ambil_berhenti()) {
            gagal = false;
            berhenti();
        } else if (terminal_di_latar_belakang()) {
            gagal = false;
            coba_berhenti_di_belakang();
        } else if (terminal_satu_tombol_lagi()) {
            std::cout << '\n' << teks << std::flush; // again, on a line of its own
        } else if (sinyal_tunggu(&masukan, 1, -1) > 0 && !sinyal_ada()) {
            if ((masukan.revents & POLLHUP) != 0) {
                return akhir_tunggu::putus;
            }
            // Nothing (another reader took it): look again. A failure may
            // be the background's EIO (a bg just before the read), and a
            // look at the foreground after it cannot tell, as a fg may
            // have come since: look again too. Two in a row with no stop
            // or background between: the terminal is gone.
            const ssize_t dibaca = read(pembaca(), &bita, 1);
            if (dibaca == 1) {
                const int sinyal = terminal_sinyal_tombol(static_cast<unsigned char>(bita));
                if (sinyal == 0) {
                    return akhir_tunggu::tombol;
                }
                sinyal_kirim_ke_kelompok(sinyal); // the next round takes it
                continue;
            }
            const bool gagal_kini = dibaca < 0 && errno != EINTR && errno != EAGAIN;
            if (gagal_kini && gagal) {
                return akhir_tunggu::putus;
            }
            gagal = gagal_kini;
        }
    }
}

// How far the bytes read since the key came have got: a part of one key,
// that key whole, or more than one key (a paste, or keys typed fast).
enum class sejauh_tombol { sebagian, utuh, lebih };

constexpr unsigned char esc            = 0x1b;
constexpr unsigned char csi_tengah_min = 0x20; // parameters and intermediates, up to the final byte
constexpr unsigned char csi_tengah_max = 0x3f;
constexpr unsigned char utf8_dua       = 0xc2; // the lead bytes of two, three and four
constexpr unsigned char utf8_tiga      = 0xe0;
constexpr unsigned char utf8_empat     = 0xf0;
constexpr unsigned char utf8_akhir     = 0xf4;
constexpr unsigned char utf8_tanda     = 0xc0; // what a continuation byte has of these
constexpr unsigned char utf8_lanjutan  = 0x80;

// The length of the escape sequence `bita` begins with (ESC [ up to its
// final byte, ESC O and one byte, ESC and a key for Alt, the Linux
// console's ESC [ [ and a letter), or 0 while its end has not come.
std::size_t panjang_urutan(std::span<const unsigned char> bita)
{
    if (bita.size() < 2) {
        return 0;
    }
    if (bita[1] == 'O') {
        return bita.size() > 2 ? 3 : 0;
    }
    if (bita[1] != '[') {
        return 2;
    }
    std::size_t i = bita.size() > 2 && bita[2] == '[' ? 3 : 2;
    while (i < bita.size() && bita[i] >= csi_tengah_min && bita[i] <= csi_tengah_max) {
        ++i;
    }
    return i < bita.size() ? i + 1 : 0;
}

// The length of the UTF-8 character `bita` begins with, or 0 while its end
// has not come. A byte that cannot go on it ends it there.
std::size_t panjang_utf8(std::span<const unsigned char> bita)
{
    const std::size_t utf8 = bita[0] < utf8_tiga ? 2 : bita[0] < utf8_empat ? 3 : 4;
    std::size_t panjang    = 1;
    while (panjang < utf8 && panjang < bita.size() && (bita[panjang] & utf8_tanda) == utf8_lanjutan) {
        ++panjang;
    }
    return panjang == utf8 || panjang < bita.size() ? panjang : 0;
}

// An escape sequence is one key, a UTF-8 character is one key, and any
// other byte is one alone; what follows the first key is another.
sejauh_tombol ukur_tombol(std::span<const unsigned char> bita)
{
    std::size_t panjang = 1;
    if (bita[0] == esc) {
        panjang = panjang_urutan(bita);
    } else if (bita[0] >= utf8_dua && bita[0] <= utf8_akhir) {
        panjang = panjang_utf8(bita);
    }
    if (panjang == 0) {
        return sejauh_tombol::sebagian;
    }
    return bita.size() > panjang ? sejauh_tombol::lebih : sejauh_tombol::utuh;
}

// One key press is all the terminal sends for it at once: an arrow or F5 is
// an escape sequence, é two bytes. A key that is whole (a letter, Enter, é,
// an arrow) ends the pause once nothing has followed for 15 ms, soon enough
// to seem at once even on a busy machine; one that is not (a lone Esc,
// which may begin a sequence, a part of a character) waits a tenth of a
// second for the rest, as does what follows a whole key (a paste), so that
// nothing of it is left for the shell to run. A paste's pieces come closer
// together than 15 ms. A Ctrl-Z ends the key at once: what is typed after
// it is the shell's, and its shell, which may read the terminal right away,
// must find it given back. Returns false when the terminal ended instead.
bool ambil_sisa_tombol(char pertama)
{
    constexpr int lima_belas_milidetik = 15;
    pollfd masukan{pembaca(), POLLIN, 0};
    constexpr std::size_t muat_satu_tombol = 64; // longer than any key's sequence
    std::array<unsigned char, muat_satu_tombol> tombol{static_cast<unsigned char>(pertama)};
    std::size_t ada = 1;     // bytes of the key so far
    bool tempelan   = false; // more than one key, or longer than any: the rest is a paste's
    for (;;) {
        const bool utuh = !tempelan && ukur_tombol({tombol.data(), ada}) == sejauh_tombol::utuh;
        const int siap  = sinyal_tunggu(&masukan, 1, utuh ? lima_belas_milidetik : sepersepuluh_detik);
        if (sinyal_ada()) {
            return true;
        }
        if (siap < 0 && errno == EINTR) {
            continue; // a stop and a continue in the middle of the key
        }
        if (siap > 0 && (masukan.revents & POLLHUP) != 0) {
            return false;
        }
        // A byte at a time: what comes behind a Ctrl-Z is the shell's.
        char bita = 0;
        if (siap <= 0 || read(pembaca(), &bita, 1) != 1) {
            return true;
        }
        if (const int sinyal = terminal_sinyal_tombol(static_cast<unsigned char>(bita)); sinyal != 0) {
            sinyal_kirim_ke_kelompok(sinyal); // held: it acts once the pause has ended
            return true;
        }
        if (!tempelan) {
            tombol[ada++] = static_cast<unsigned char>(bita);
        }
        tempelan = tempelan || ada == tombol.size() || ukur_tombol({tombol.data(), ada}) == sejauh_tombol::lebih;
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
    char tombol              = 0;
    const akhir_tunggu akhir = tunggu_tombol(teks, tombol);
    const bool putus         = akhir == akhir_tunggu::putus || (akhir == akhir_tunggu::tombol && !ambil_sisa_tombol(tombol));
    // A SIGTSTP that came during the key stops the program here, as one in
    // the loop does: a fg since then calls the stop off, where a stop raised
    // once the handlers are given back would discard its SIGCONT unseen.
    // The stop a Ctrl-Z's byte sent stays held instead, until the mask is
    // given back: a fg before that cancels it in the kernel.
    if (!putus && sinyal_akhir() == 0 && sinyal_ambil_berhenti()) {
        berhenti();
    }
    // Everything is still held, so no handler runs in between: the handlers
    // and the terminal as found, then the signal that ended the pause
    // raised, and last the mask, which delivers it and whatever came
    // meanwhile with the signal's own action: a Ctrl-C ends the program now.
    sinyal_kembalikan_penangan();
    terminal_tutup();
    if (const int sinyal = sinyal_akhir(); sinyal != 0) {
        static_cast<void>(std::raise(sinyal));
    }
    sinyal_kembalikan_topeng();
    return !putus;
}
