#include "masukan_teks.h"

#include <array>
#include <cstddef>
#include <string_view>

// The forms of the text: the marks, UTF-16 told without one, its units and
// characters, and their UTF-8.

namespace {

using sifat = std::char_traits<char>;

constexpr char32_t pengganti = 0xFFFD; // what stands for a broken character
// A unit that lost its second byte at the end of the input.
constexpr sifat::int_type terpotong = 0x110000;

// UTF-16: a character past U+FFFF is a high half, then a low half, each
// holding ten bits of it less 0x10000.
constexpr sifat::int_type tinggi_awal  = 0xD800;
constexpr sifat::int_type rendah_awal  = 0xDC00;
constexpr sifat::int_type rendah_akhir = 0xDFFF;
constexpr int bit_separuh              = 10;
constexpr char32_t di_atas_bmp         = 0x10000;
constexpr int bit_bita                 = 8;
constexpr sifat::int_type ascii_akhir  = 0x80;

// UTF-8: one byte below U+0080, two below U+0800, three below U+10000,
// else four; the first marks how many, every other holds six bits.
constexpr char32_t batas_satu                = 0x80;
constexpr char32_t batas_dua                 = 0x800;
constexpr char32_t batas_tiga                = 0x10000;
constexpr std::array<char32_t, 4> tanda_awal = {0x00, 0xC0, 0xE0, 0xF0};
constexpr char32_t tanda_lanjutan            = 0x80;
constexpr char32_t enam_bit                  = 0x3F;
constexpr int bit_lanjutan                   = 6;

struct tanda_urutan {
    std::string_view bita;
    masukan_teks::bentuk jenis;
};
constexpr std::array<tanda_urutan, 3> tanda_semua = {{
    {"\xEF\xBB\xBF", masukan_teks::bentuk::bita},
    {"\xFF\xFE", masukan_teks::bentuk::utf16le},
    {"\xFE\xFF", masukan_teks::bentuk::utf16be},
}};

} // namespace

void masukan_teks::kenali_tanda()
{
    jenis            = bentuk::bita;
    const int_type c = intip();
    for (const tanda_urutan& t : tanda_semua) {
        if (!sifat::eq_int_type(c, sifat::to_int_type(t.bita[0]))) {
            continue;
        }
        // Taken only while it matches: a mark cut short is text, given on
        // from here.
        std::size_t n = 0;
        while (n < t.bita.size() && sifat::eq_int_type(intip(), sifat::to_int_type(t.bita[n]))) {
            isi[n] = t.bita[n];
            ambil();
            ++n;
        }
        if (n == t.bita.size()) {
            jenis = t.jenis;
        } else {
            setg(isi.data(), isi.data(), isi.data() + n);
        }
        return;
    }
    if (!terminal) {
        kenali_tanpa_tanda();
    }
}

// A run that starts where an earlier one left off inside UTF-16 text finds
// no mark. A side never holds a NUL, so two units of ASCII other than NUL,
// each beside a NUL, are taken for UTF-16 in that byte order, and so is
// one such unit that ends the input (an empty line's line end). The bytes
// it needs are waited for, so that the answer does not depend on how they
// came; anything else is bytes, given on.
void masukan_teks::kenali_tanpa_tanda()
{
    constexpr std::size_t dua_unit = 4;
    const int_type pertama         = intip();
    if (sifat::eq_int_type(pertama, sifat::eof()) || pertama >= ascii_akhir) {
        return;
    }
    const bool le = pertama != 0;
    std::size_t n = 0;
    int_type c    = pertama;
    for (; n < dua_unit; isi[n++] = sifat::to_char_type(ambil())) {
        c              = intip();
        const bool nul = (n % 2 == 1) == le;
        if (sifat::eq_int_type(c, sifat::eof()) || (nul ? c != 0 : (c == 0 || c >= ascii_akhir))) {
            break;
        }
    }
    const bool satu_lalu_akhir = n == 2 && sifat::eq_int_type(c, sifat::eof());
    if (n < dua_unit && !satu_lalu_akhir) {
        setg(isi.data(), isi.data(), isi.data() + n);
        return;
    }
    // The first character given now, the second a unit read ahead.
    jenis               = le ? bentuk::utf16le : bentuk::utf16be;
    const std::size_t i = le ? 0 : 1;
    if (n == dua_unit) {
        tertunda = sifat::to_int_type(isi[i + 2]);
    }
    tulis_utf8({static_cast<char32_t>(isi[i]), 2});
}

masukan_teks::int_type masukan_teks::baca_unit(int& dibaca)
{
    if (!sifat::eq_int_type(tertunda, sifat::eof())) {
        const int_type unit = tertunda;
        tertunda            = sifat::eof();
        dibaca += 2;
        return unit;
    }
    const int_type pertama = ambil();
    if (sifat::eq_int_type(pertama, sifat::eof())) {
        return pertama;
    }
    ++dibaca;
    const int_type kedua = ambil();
    if (sifat::eq_int_type(kedua, sifat::eof())) {
        return terpotong;
    }
    ++dibaca;
    return jenis == bentuk::utf16le ? (kedua << bit_bita | pertama) : (pertama << bit_bita | kedua);
}

masukan_teks::karakter_utf16 masukan_teks::baca_karakter()
{
    karakter_utf16 k{pengganti, 0};
    const int_type unit = baca_unit(k.lebar);
    if (sifat::eq_int_type(unit, sifat::eof())) {
        return k;
    }
    if (unit >= tinggi_awal && unit < rendah_awal) {
        const int_type rendah = baca_unit(k.lebar);
        if (rendah >= rendah_awal && rendah <= rendah_akhir) {
            k.kode =
                di_atas_bmp + (static_cast<char32_t>(unit - tinggi_awal) << bit_separuh) + static_cast<char32_t>(rendah - rendah_awal);
        } else if (!sifat::eq_int_type(rendah, sifat::eof()) && rendah != terpotong) {
            // A character of its own, read next.
            tertunda = rendah;
            k.lebar -= 2;
        }
    } else if (unit != terpotong && (unit < rendah_awal || unit > rendah_akhir)) {
        k.kode = static_cast<char32_t>(unit);
    }
    return k;
}

// The character's UTF-8 behind what was read last, which is kept.
void masukan_teks::tulis_utf8(karakter_utf16 karakter)
{
    const std::ptrdiff_t awal = simpan_yang_lalu();
    lebar                     = karakter.lebar;
    char32_t kode             = karakter.kode;
    char* const tulis         = isi.data() + awal;
    const std::size_t n       = kode < batas_satu ? 0 : kode < batas_dua ? 1 : kode < batas_tiga ? 2 : 3;
    for (std::size_t i = n; i > 0; --i) {
        tulis[i] = static_cast<char>(static_cast<unsigned char>(tanda_lanjutan | (kode & enam_bit)));
        kode >>= bit_lanjutan;
    }
    tulis[0]  = static_cast<char>(static_cast<unsigned char>(tanda_awal[n] | kode));
    awal_kini = awal;
    setg(isi.data(), tulis, tulis + n + 1);
}
