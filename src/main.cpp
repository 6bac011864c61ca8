#include "dialog.h"
#include "jeda.h"
#include "judul.h"
#include "masukan_teks.h"
#include "teks.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <istream>

int main()
{
    // Off stdio, the streams use the descriptors themselves, and a read that
    // fails marks the input bad instead of passing for the end of input.
    std::ios_base::sync_with_stdio(false);
    beri_judul();
    masukan_teks teks_masuk(*std::cin.rdbuf());
    std::istream masuk(&teks_masuk);
    const int status = jalankan_dialog(masuk, std::cout, std::cerr);
    if (std::cout) {
        jeda(masuk); // nothing to hold the console open for otherwise
    }
    // A lost write must not end in success (coreutils' close_stdout does the same).
    const bool tertulis = static_cast<bool>(std::cout.flush());
    const int sebab     = errno;
    kembalikan_sisa(masuk);
    if (!tertulis) {
        std::cerr << teks::pesan_gagal_tulis << std::strerror(sebab) << std::endl;
        return 1;
    }
    return status;
}
