#include "masukan_teks.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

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
    const int_type c = sumber.sgetc();
    for (const tanda_urutan& t : tanda_semua) {
        if (!sifat::eq_int_type(c, sifat::to_int_type(t.bita[0]))) {
            continue;
        }
        // Taken only while it matches: a mark cut short is text, given on
        // from here.
        std::size_t n = 0;
        while (n < t.bita.size() && sifat::eq_int_type(sumber.sgetc(), sifat::to_int_type(t.bita[n]))) {
            isi.at(n) = t.bita[n];
            sumber.sbumpc();
            ++n;
        }
        if (n == t.bita.size()) {
            jenis = t.jenis;
        } else {
            setg(isi.data(), isi.data(), isi.data() + n);
        }
        return;
    }
}

masukan_teks::int_type masukan_teks::baca_unit()
{
    if (!sifat::eq_int_type(tertunda, sifat::eof())) {
        const int_type unit = tertunda;
        tertunda            = sifat::eof();
        lebar += 2;
        return unit;
    }
    const int_type pertama = sumber.sbumpc();
    if (sifat::eq_int_type(pertama, sifat::eof())) {
        return pertama;
    }
    ++lebar;
    const int_type kedua = sumber.sbumpc();
    if (sifat::eq_int_type(kedua, sifat::eof())) {
        return terpotong;
    }
    ++lebar;
    return jenis == bentuk::utf16le ? (kedua << bit_bita | pertama) : (pertama << bit_bita | kedua);
}

void masukan_teks::tulis_utf8(char32_t karakter)
{
    const std::size_t n = karakter < batas_satu ? 0 : karakter < batas_dua ? 1 : karakter < batas_tiga ? 2 : 3;
    for (std::size_t i = n; i > 0; --i) {
        isi.at(i) = static_cast<char>(static_cast<unsigned char>(tanda_lanjutan | (karakter & enam_bit)));
        karakter >>= bit_lanjutan;
    }
    isi[0] = static_cast<char>(static_cast<unsigned char>(tanda_awal.at(n) | karakter));
    setg(isi.data(), isi.data(), isi.data() + n + 1);
}

masukan_teks::int_type masukan_teks::underflow()
{
    if (jenis == bentuk::belum_dilihat) {
        kenali_tanda();
    }
    if (gptr() < egptr()) {
        return sifat::to_int_type(*gptr());
    }
    if (jenis == bentuk::bita) {
        // Only what the source holds already: a wait for more would hold
        // up a terminal's line, or a pipe's.
        if (sifat::eq_int_type(sumber.sgetc(), sifat::eof())) {
            return sifat::eof();
        }
        const auto bisa = std::clamp<std::streamsize>(sumber.in_avail(), 1, static_cast<std::streamsize>(isi.size()));
        setg(isi.data(), isi.data(), isi.data() + sumber.sgetn(isi.data(), bisa));
        return sifat::to_int_type(*gptr());
    }
    lebar               = 0;
    const int_type unit = baca_unit();
    if (sifat::eq_int_type(unit, sifat::eof())) {
        return unit;
    }
    char32_t karakter = pengganti;
    if (unit >= tinggi_awal && unit < rendah_awal) {
        const int_type rendah = baca_unit();
        if (rendah >= rendah_awal && rendah <= rendah_akhir) {
            karakter =
                di_atas_bmp + (static_cast<char32_t>(unit - tinggi_awal) << bit_separuh) + static_cast<char32_t>(rendah - rendah_awal);
        } else if (!sifat::eq_int_type(rendah, sifat::eof()) && rendah != terpotong) {
            // A character of its own, read next.
            tertunda = rendah;
            lebar -= 2;
        }
    } else if (unit != terpotong && (unit < rendah_awal || unit > rendah_akhir)) {
        karakter = static_cast<char32_t>(unit);
    }
    tulis_utf8(karakter);
    return sifat::to_int_type(*gptr());
}

masukan_teks::pos_type masukan_teks::seekoff(off_type jarak, std::ios_base::seekdir dari, std::ios_base::openmode arah)
{
    // Only where reading stands can be told: a move by a number of bytes
    // could end inside a character.
    const pos_type gagal(off_type(-1));
    if (jarak != 0 || dari != std::ios_base::cur || (arah & std::ios_base::in) == 0) {
        return gagal;
    }
    const pos_type letak = sumber.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (letak == gagal) {
        return gagal;
    }
    // A character begun counts as not read: its bytes are still the next
    // reader's.
    off_type belum_dibaca = sifat::eq_int_type(tertunda, sifat::eof()) ? 0 : 2;
    if (gptr() < egptr()) {
        belum_dibaca += jenis == bentuk::bita ? egptr() - gptr() : lebar;
    }
    return letak - belum_dibaca;
}

masukan_teks::pos_type masukan_teks::seekpos(pos_type letak, std::ios_base::openmode arah)
{
    const pos_type hasil = sumber.pubseekpos(letak, arah);
    if (hasil != pos_type(off_type(-1))) {
        setg(isi.data(), isi.data(), isi.data());
        tertunda = sifat::eof();
    }
    return hasil;
}
