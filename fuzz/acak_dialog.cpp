// Arbitrary bytes into the dialogue, read as the program reads standard
// input: every input must give either the results for the side that starts
// it, or exactly one of the three input messages, and which one is foretold
// by a parser of our own. Then, the rest of the side's line taken as the
// pause takes it, the input must stand right after that line's end.

#include "dialog.h"
#include "masukan_teks.h"
#include "teks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int64_t batas_sisi = 46340;
constexpr std::int64_t basis      = 10;

enum class ramalan { sisi, kosong, tidak_valid, rentang };

// The text as the dialogue should see it, one byte for each character,
// and where in the input each character ends. Without a byte order mark
// the bytes are the text, unless they begin as UTF-16 does; in UTF-16, a
// character outside ASCII, or a broken one, is any byte that is no digit,
// sign, mark or blank.
struct terurai {
    std::string isi;
    std::vector<std::size_t> akhir;
};

// Without a mark, two characters of ASCII other than NUL, each beside a
// NUL (at odd bytes for little-endian, `nul` 1), are UTF-16 in that byte
// order, from the first byte; so is one such character that is all the input.
bool utf16_tanpa_tanda(std::string_view masukan, std::size_t nul)
{
    constexpr std::size_t dua_unit = 4;
    constexpr int ascii            = 0x80;
    if (masukan.size() < dua_unit && masukan.size() != 2) {
        return false;
    }
    for (std::size_t i = 0; i < std::min(dua_unit, masukan.size()); ++i) {
        const auto c = static_cast<unsigned char>(masukan[i]);
        if ((i % 2 == nul) ? c != 0 : (c == 0 || c >= ascii)) {
            return false;
        }
    }
    return true;
}

terurai urai(std::string_view masukan)
{
    constexpr int bit_bita         = 8;
    constexpr int tinggi_awal      = 0xD800;
    constexpr int rendah_awal      = 0xDC00;
    constexpr int rendah_akhir     = 0xDFFF;
    constexpr int ascii            = 0x80;
    constexpr char bukan_ascii     = '\x80';
    constexpr std::size_t tanda_16 = 2;
    terurai hasil_urai;
    const auto tambah = [&hasil_urai](char c, std::size_t akhir) {
        hasil_urai.isi += c;
        hasil_urai.akhir.push_back(akhir);
    };
    const bool tanpa_tanda_le = utf16_tanpa_tanda(masukan, 1);
    const bool tanpa_tanda_be = utf16_tanpa_tanda(masukan, 0);
    const bool le             = tanpa_tanda_le || masukan.starts_with("\xFF\xFE");
    if (!le && !tanpa_tanda_be && !masukan.starts_with("\xFE\xFF")) {
        const std::string_view tanda_8 = "\xEF\xBB\xBF";
        const std::size_t awal         = masukan.starts_with(tanda_8) ? tanda_8.size() : 0;
        for (std::size_t i = awal; i < masukan.size(); ++i) {
            tambah(masukan[i], i + 1);
        }
        return hasil_urai;
    }
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(masukan[i]);
        const auto b = static_cast<unsigned char>(masukan[i + 1]);
        return le ? (b << bit_bita | a) : (a << bit_bita | b);
    };
    const auto tinggi = [&](int u) { return u >= tinggi_awal && u < rendah_awal; };
    const auto rendah = [&](int u) { return u >= rendah_awal && u <= rendah_akhir; };
    std::size_t i     = tanpa_tanda_le || tanpa_tanda_be ? 0 : tanda_16;
    while (i + 1 < masukan.size()) {
        const int u = unit(i);
        i += 2;
        if (tinggi(u) && i + 1 < masukan.size() && rendah(unit(i))) {
            i += 2;
            tambah(bukan_ascii, i);
        } else if (tinggi(u) && i + 1 == masukan.size()) {
            tambah(bukan_ascii, ++i); // a high half, then the input cut
        } else {
            tambah(u < ascii ? static_cast<char>(u) : bukan_ascii, i);
        }
    }
    if (i < masukan.size()) {
        tambah(bukan_ascii, masukan.size());
    }
    return hasil_urai;
}

// Where the input stands once the pause has taken the rest of the side's
// line: past the first line end after the first character that is no blank.
std::size_t sesudah_baris_sisi(const terurai& t, std::size_t ukuran)
{
    const auto pertama = t.isi.find_first_not_of(" \t\n\v\f\r");
    const auto baris   = pertama == std::string::npos ? pertama : t.isi.find('\n', pertama);
    return baris == std::string::npos ? ukuran : t.akhir[baris];
}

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
    std::istringstream sumber(masukan);
    masukan_teks teks_masuk(*sumber.rdbuf());
    std::istream masuk(&teks_masuk);
    std::ostringstream keluar;
    std::ostringstream galat;
    const int status = jalankan_dialog(masuk, teks_masuk, keluar, galat);

    const terurai t       = urai(masukan);
    const terbaca harapan = baca_sendiri(t.isi);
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

    masuk.clear();
    masuk.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    masuk.clear();
    pastikan(masuk.tellg() == std::streamoff(sesudah_baris_sisi(t, masukan.size())));
    return 0;
}
