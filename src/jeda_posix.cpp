#include "jeda.h"

#include "teks.h"
#include "terminal.h"
#include "tombol.h"

#include <iostream>
#include <limits>
#include <streambuf>

// No command processor here runs PAUSE, and system() would run whatever
// program of that name comes first on the search path: pause ourselves.

void jeda(std::istream& masuk)
{
    if (terminal_simpan()) {
        // The rest of the side's line, read ahead, is no key press.
        tunggu_satu_tombol(teks::jeda);
    } else {
        // From a file or a pipe the key is the rest of the side's line, so
        // that runs in turn take one line each; read ahead or not.
        std::cout << teks::jeda << std::flush;
        masuk.clear();
        masuk.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); // returns at once at end of input
    }
    std::cout << std::endl;
}

void kembalikan_sisa(std::istream& masuk)
{
    // What was read ahead goes back to the file; a pipe cannot take it back.
    // Straight to the buffer, as tellg and seekg do after clear().
    masuk.clear();
    std::streambuf& sumber = *masuk.rdbuf();
    const auto letak       = sumber.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (letak != std::streambuf::pos_type(-1)) {
        sumber.pubseekpos(letak, std::ios_base::in);
    }
}
