#include "masukan_teks.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

using sifat = std::char_traits<char>;

constexpr char32_t pengganti = 0xFFFD; // what stands for a broken character
// A unit that lost its second byte at the end of the input.
constexpr sifat::int_type terpotong = 0x110000;

bool surogat_tinggi(sifat::int_type unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool surogat_rendah(sifat::int_type unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

void masukan_teks::kenali_tanda()
{
    struct tanda {
        std::string_view bita;
        bentuk jenis;
    };
    static constexpr tanda semua[] = {{"\xEF\xBB\xBF", bentuk::bita}, {"\xFF\xFE", bentuk::utf16le}, {"\xFE\xFF", bentuk::utf16be}};
    jenis                          = bentuk::bita;
    const int_type c               = sumber.sgetc();
    for (const tanda& t : semua) {
        if (!sifat::eq_int_type(c, sifat::to_int_type(t.bita[0]))) {
            continue;
        }
        // Taken only while it matches: a mark cut short is text, given on
        // from here.
        std::size_t n = 0;
        while (n < t.bita.size() && sifat::eq_int_type(sumber.sgetc(), sifat::to_int_type(t.bita[n]))) {
            isi[n] = t.bita[n];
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
    return jenis == bentuk::utf16le ? (kedua << 8 | pertama) : (pertama << 8 | kedua);
}

void masukan_teks::tulis_utf8(char32_t karakter)
{
    const auto bita = [](char32_t nilai) { return static_cast<char>(static_cast<unsigned char>(nilai)); };
    std::size_t n   = 0;
    if (karakter < 0x80) {
        isi[n++] = bita(karakter);
    } else if (karakter < 0x800) {
        isi[n++] = bita(0xC0 | karakter >> 6);
        isi[n++] = bita(0x80 | (karakter & 0x3F));
    } else if (karakter < 0x10000) {
        isi[n++] = bita(0xE0 | karakter >> 12);
        isi[n++] = bita(0x80 | (karakter >> 6 & 0x3F));
        isi[n++] = bita(0x80 | (karakter & 0x3F));
    } else {
        isi[n++] = bita(0xF0 | karakter >> 18);
        isi[n++] = bita(0x80 | (karakter >> 12 & 0x3F));
        isi[n++] = bita(0x80 | (karakter >> 6 & 0x3F));
        isi[n++] = bita(0x80 | (karakter & 0x3F));
    }
    setg(isi.data(), isi.data(), isi.data() + n);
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
    if (surogat_tinggi(unit)) {
        const int_type rendah = baca_unit();
        if (surogat_rendah(rendah)) {
            karakter = 0x10000 + (static_cast<char32_t>(unit - 0xD800) << 10) + static_cast<char32_t>(rendah - 0xDC00);
        } else if (!sifat::eq_int_type(rendah, sifat::eof()) && rendah != terpotong) {
            // A character of its own, read next.
            tertunda = rendah;
            lebar -= 2;
        }
    } else if (unit != terpotong && !surogat_rendah(unit)) {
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
