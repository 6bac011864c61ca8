#include "jeda.h"

#include "teks.h"
#include "terminal.h"
#include "tombol.h"

#include <cerrno>
#include <iostream>
#include <limits>

// No command processor here runs PAUSE, and system() would run whatever
// program of that name comes first on the search path: pause ourselves.

namespace {

void lewati_baris(std::istream& masuk)
{
    masuk.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); // returns at once at end of input
}

// On a terminal whose settings may be a shell's, Enter may come as a
// carriage return: readline and zsh's editor keep it from becoming a line end.
void lewati_baris_terminal(std::istream& masuk)
{
    using sifat = std::istream::traits_type;
    for (auto c = masuk.get(); !sifat::eq_int_type(c, sifat::eof()) && c != '\n' && c != '\r'; c = masuk.get()) {
    }
}

} // namespace

hasil_jeda jeda(std::istream& masuk)
{
    // An input that has ended gives no key, a terminal's (Ctrl-D) no more
    // than a file's: script sends one end of input when its window closes,
    // and nobody is left to press a key.
    const bool berakhir           = masuk.eof();
    const jenis_terminal terminal = terminal_jenis();
    if (terminal == jenis_terminal::sendiri && !berakhir) {
        // The rest of the side's line, read ahead, is no key press.
        const bool tombol = tunggu_satu_tombol(teks::jeda);
        if (!tombol && terminal_keluaran()) {
            // Its window closed, and standard output with it. The kernel
            // shows the end a moment before it hangs the terminal up, and a
            // write in between still succeeds, into a buffer nobody reads:
            // the line end is lost either way, with the reason a write
            // gives once the terminal has hung up.
            return {akhir_jeda::terminal_ditutup, EIO};
        }
        std::cout << std::endl;
        return {tombol ? akhir_jeda::tombol : akhir_jeda::terminal_ditutup, 0};
    }
    // From a file or a pipe the key is the rest of the side's line, so
    // that runs in turn take one line each; read ahead or not. On a
    // terminal that is not ours, whose settings may be a shell's, a
    // line typed after the text, as it comes.
    std::cout << teks::jeda << std::flush;
    masuk.clear();
    if (terminal == jenis_terminal::bukan) {
        lewati_baris(masuk);
    } else if (!berakhir) {
        lewati_baris_terminal(masuk);
        lewati_baris_terminal(masuk);
    }
    const bool habis = berakhir || masuk.eof();
    std::cout << std::endl;
    return {habis ? akhir_jeda::akhir_masukan : akhir_jeda::tombol, 0};
}
