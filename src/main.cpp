#include "dialog.h"
#include "jeda.h"
#include "judul.h"
#include "masukan_berkas.h"
#include "masukan_teks.h"
#include "teks.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>

int main()
{
    beri_judul();
    // Standard input off stdio, so that a read that fails is told from
    // the end of input; std::cin itself reads it through the text layer,
    // as a stream of its own would cost a locale and its facets at every
    // start.
    masukan_berkas berkas_masuk(0);
    masukan_teks teks_masuk(berkas_masuk, berkas_masuk.terminal());
    std::streambuf* const asal = std::cin.rdbuf(&teks_masuk);
    const int status           = jalankan_dialog(std::cin, berkas_masuk, std::cout, std::cerr);
    // Nothing to hold the console open for when the output failed.
    const hasil_jeda akhir = std::cout ? jeda(std::cin) : hasil_jeda{};
    // A lost write must not end in success (coreutils' close_stdout does the same).
    const bool tertulis = static_cast<bool>(std::cout.flush()) && akhir.keluaran_hilang == 0;
    const int sebab     = akhir.keluaran_hilang != 0 ? akhir.keluaran_hilang : errno;
    tinggalkan_sesudah_dipakai(teks_masuk);
    std::cin.rdbuf(asal);
    if (!tertulis) {
        std::cerr << teks::pesan_gagal_tulis << std::strerror(sebab) << std::endl;
        return 1;
    }
    return status;
}
