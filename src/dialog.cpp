#include "dialog.h"

#include "penyangga_baca.h"
#include "persegi.h"
#include "teks.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <string_view>

namespace {

// The largest side whose area still fits a 32-bit signed integer.
constexpr std::int32_t batas_sisi = 46340;

bool angka(std::istream::int_type c)
{
    return c >= '0' && c <= '9';
}

// A point or a comma with a digit right behind it refuses the number,
// whatever its value: 1.000 is no thousand either. Takes the mark, as the
// rest of the side's line is the pause's, but never a line end: nothing is
// put back, which a pipe whose input has ended could not take.
bool diikuti_pecahan(std::istream& masuk)
{
    const auto pemisah = masuk.peek();
    if (pemisah != '.' && pemisah != ',') {
        return false;
    }
    masuk.ignore();
    return angka(masuk.peek());
}

// Reads the side into `sisi`; returns the message for a side that cannot be
// used, or an empty text when `sisi` holds a usable one.
std::string_view baca_sisi(std::istream& masuk, std::int32_t& sisi)
{
    using batas = std::numeric_limits<std::int32_t>;
    if ((masuk >> std::ws).peek() == std::istream::traits_type::eof()) {
        return teks::pesan_kosong;
    }
    // A failed extraction stores the nearest limit on overflow, 0 when
    // there were no digits at all.
    const bool lewat = !(masuk >> sisi) && (sisi == batas::max() || sisi == batas::min());
    if (masuk.fail() && !lewat) {
        return teks::pesan_tidak_valid;
    }
    masuk.clear(masuk.rdstate() & ~std::ios_base::failbit);
    if (diikuti_pecahan(masuk)) {
        return teks::pesan_tidak_valid;
    }
    return (lewat || sisi < -batas_sisi || sisi > batas_sisi) ? teks::pesan_rentang : std::string_view{};
}

void tulis_baris(std::ostream& keluar, std::string_view label, std::int32_t nilai)
{
    keluar << label << nilai << std::endl << std::endl;
}

} // namespace

int jalankan_dialog(std::istream& masuk, const penyangga_baca& sumber, std::ostream& keluar, std::ostream& galat)
{
    // Flush now, so a failed write is seen before anything else touches errno.
    if (!(keluar << teks::minta_sisi << std::flush)) {
        return 1;
    }
    std::int32_t sisi            = 0;
    const std::string_view pesan = baca_sisi(masuk, sisi);
    // A read that failed says nothing about the input, whatever came before.
    const int sebab = sumber.sebab_gagal();
    keluar << std::endl;
    if (sebab != 0) {
        galat << teks::pesan_gagal_baca << std::strerror(sebab) << std::endl;
        return 1;
    }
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
