#pragma once

#include <iosfwd>

// How the pause ended.
enum class akhir_jeda {
    tombol,           // a key; from a file or a pipe, the rest of the side's line
    akhir_masukan,    // the input had ended, or ended instead
    terminal_ditutup, // the terminal closed (its window) instead of a key
};

struct hasil_jeda {
    akhir_jeda akhir = akhir_jeda::tombol;
    // Where standard output went with the terminal, the reason its last
    // line end is lost (an errno value); 0 where nothing was lost.
    int keluaran_hilang = 0;
};

// Holds the console open until a key is pressed. Where the key comes from
// standard input rather than a console, it is the rest of the side's line
// in `masuk`, up to and with its line end.
hasil_jeda jeda(std::istream& masuk);
