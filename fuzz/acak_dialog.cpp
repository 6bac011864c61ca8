// Arbitrary bytes into the dialogue: every input must give either the
// results for the side that starts it, or exactly one of the three input
// messages, and which one is foretold by a parser of our own.

#include "dialog.h"
#include "teks.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr std::int64_t batas_sisi = 46340;
constexpr std::int64_t basis      = 10;

enum class ramalan { sisi, kosong, tidak_valid, rentang };

struct terbaca {
    ramalan jenis;
    std::int64_t sisi;
};

// Blanks of the C locale, an optional sign, decimal digits, no fraction
// behind them: no streams, so the extraction under test is not its own judge.
terbaca baca_sendiri(std::string_view masukan)
{
    const auto blanko = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    const auto angka  = [](char c) { return c >= '0' && c <= '9'; };

    std::size_t i = 0;
    while (i < masukan.size() && blanko(masukan[i])) {
        ++i;
    }
    if (i == masukan.size()) {
        return {ramalan::kosong, 0};
    }
    bool negatif = false;
    if (masukan[i] == '+' || masukan[i] == '-') {
        negatif = masukan[i] == '-';
        ++i;
    }
    if (i == masukan.size() || !angka(masukan[i])) {
        return {ramalan::tidak_valid, 0};
    }
    // Past the limit the value no longer matters, so it never overflows.
    std::int64_t nilai = 0;
    for (; i < masukan.size() && angka(masukan[i]); ++i) {
        if (nilai <= batas_sisi) {
            nilai = nilai * basis + (masukan[i] - '0');
        }
    }
    // A point or a comma with a digit behind it: refused, whatever the value.
    if (i + 1 < masukan.size() && (masukan[i] == '.' || masukan[i] == ',') && angka(masukan[i + 1])) {
        return {ramalan::tidak_valid, 0};
    }
    if (nilai > batas_sisi) {
        return {ramalan::rentang, 0};
    }
    return {ramalan::sisi, negatif ? -nilai : nilai};
}

// The three result lines, from 64-bit arithmetic of our own; the texts
// are the program's, which the end-to-end tests hold against its output.
std::string hasil(std::int64_t sisi)
{
    const auto baris = [](std::string_view label, std::int64_t nilai) { return std::string(label) + std::to_string(nilai) + "\n\n"; };
    return std::string(teks::minta_sisi) + "\n" + baris(teks::label_sisi, sisi) + baris(teks::label_keliling, 4 * sisi) +
           baris(teks::label_luas, sisi * sisi);
}

// One line of a message, as the dialogue writes it.
std::string baris_pesan(std::string_view pesan)
{
    return std::string(pesan) + "\n";
}

void pastikan(bool benar)
{
    if (!benar) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): libFuzzer hands bytes
    const std::string masukan(reinterpret_cast<const char*>(data), size);
    std::istringstream masuk(masukan);
    std::ostringstream keluar;
    std::ostringstream galat;
    const int status = jalankan_dialog(masuk, keluar, galat);

    const terbaca harapan = baca_sendiri(masukan);
    switch (harapan.jenis) {
    case ramalan::sisi:
        pastikan(status == 0);
        pastikan(keluar.str() == hasil(harapan.sisi));
        pastikan(galat.str().empty());
        break;
    case ramalan::kosong:
    case ramalan::tidak_valid:
    case ramalan::rentang:
        pastikan(status == 1);
        pastikan(keluar.str() == std::string(teks::minta_sisi) + "\n");
        pastikan(galat.str() == baris_pesan(harapan.jenis == ramalan::kosong        ? teks::pesan_kosong
                                            : harapan.jenis == ramalan::tidak_valid ? teks::pesan_tidak_valid
                                                                                    : teks::pesan_rentang));
        break;
    }
    return 0;
}
