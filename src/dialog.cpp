#include "dialog.h"

#include "persegi.h"
#include "teks.h"

#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <string_view>

namespace {

// The largest side whose area still fits a 32-bit signed integer.
constexpr std::int32_t batas_sisi = 46340;

// Reads the side into `sisi`; returns the message for a side that cannot be
// used, or an empty text when `sisi` holds a usable one.
std::string_view baca_sisi(std::istream& masuk, std::int32_t& sisi)
{
    using batas = std::numeric_limits<std::int32_t>;
    if ((masuk >> std::ws).peek() == std::istream::traits_type::eof()) {
        return teks::pesan_kosong;
    }
    if (!(masuk >> sisi)) {
        // A failed extraction stores the nearest limit on overflow, 0 otherwise.
        return (sisi == batas::max() || sisi == batas::min()) ? teks::pesan_jangkauan : teks::pesan_tidak_valid;
    }
    return (sisi < -batas_sisi || sisi > batas_sisi) ? teks::pesan_jangkauan : std::string_view{};
}

void tulis_baris(std::ostream& keluar, std::string_view label, std::int32_t nilai)
{
    keluar << label << nilai << std::endl << std::endl;
}

} // namespace

int jalankan_dialog(std::istream& masuk, std::ostream& keluar, std::ostream& galat)
{
    // Flush now, so a failed write is seen before anything else touches errno.
    if (!(keluar << teks::minta_sisi << std::flush)) {
        return 1;
    }
    std::int32_t sisi            = 0;
    const std::string_view pesan = baca_sisi(masuk, sisi);
    keluar << std::endl;
    if (!pesan.empty()) {
        galat << pesan << std::endl;
        return 1;
    }

    persegi kotak;
    kotak.set_sisi(sisi);
    tulis_baris(keluar, teks::label_sisi, kotak.get_sisi());
    tulis_baris(keluar, teks::label_keliling, kotak.hitung_keliling());
    tulis_baris(keluar, teks::label_luas, kotak.hitung_luas());
    return keluar ? 0 : 1;
}
