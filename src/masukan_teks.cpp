#include "masukan_teks.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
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

// The end of the input stays once seen: a terminal gives its Ctrl-D once,
// and the next read would wait for more.
masukan_teks::int_type masukan_teks::intip()
{
    if (habis) {
        return sifat::eof();
    }
    const int_type c = sumber.sgetc();
    habis            = sifat::eq_int_type(c, sifat::eof());
    return c;
}

masukan_teks::int_type masukan_teks::ambil()
{
    if (habis) {
        return sifat::eof();
    }
    const int_type c = sumber.sbumpc();
    habis            = sifat::eq_int_type(c, sifat::eof());
    return c;
}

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
    kenali_tanpa_tanda();
}

// A run that starts where an earlier one left off inside UTF-16 text finds
// no mark. A side never holds a NUL, so two units of ASCII other than NUL,
// each beside a NUL, are taken for UTF-16 in that byte order. Only what the
// source holds already is looked at; anything else is bytes, given on.
void masukan_teks::kenali_tanpa_tanda()
{
    constexpr std::size_t dua_unit = 4;
    const int_type pertama         = intip();
    if (sifat::eq_int_type(pertama, sifat::eof()) || pertama >= ascii_akhir) {
        return;
    }
    const bool le = pertama != 0;
    std::size_t n = 0;
    while (n < dua_unit && (n == 0 || sumber.in_avail() > 0)) {
        const int_type c = intip();
        const bool nul   = (n % 2 == 1) == le;
        if (sifat::eq_int_type(c, sifat::eof()) || (nul ? c != 0 : (c == 0 || c >= ascii_akhir))) {
            break;
        }
        isi[n++] = sifat::to_char_type(ambil());
    }
    if (n < dua_unit) {
        setg(isi.data(), isi.data(), isi.data() + n);
        return;
    }
    // The first character given now, the second a unit read ahead.
    jenis               = le ? bentuk::utf16le : bentuk::utf16be;
    const std::size_t i = le ? 0 : 1;
    tertunda            = sifat::to_int_type(isi[i + 2]);
    isi[0]              = isi[i];
    lebar               = 2;
    awal_kini           = 0;
    setg(isi.data(), isi.data(), isi.data() + 1);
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

// Before `isi` is filled again, what was read last moves to its front, to
// be put back: a few bytes, or in UTF-16 the character, whose bytes share
// one position. Returns where the new text begins.
std::ptrdiff_t masukan_teks::simpan_yang_lalu()
{
    if (gptr() == nullptr) {
        return 0;
    }
    const char* dari       = jenis == bentuk::bita ? gptr() - std::min(gptr() - eback(), simpanan) : eback() + awal_kini;
    const std::ptrdiff_t n = gptr() - dari;
    std::memmove(isi.data(), dari, static_cast<std::size_t>(n));
    lebar_lalu = lebar;
    return n;
}

void masukan_teks::tulis_utf8(char32_t karakter, std::ptrdiff_t awal)
{
    char* const tulis   = isi.data() + awal;
    const std::size_t n = karakter < batas_satu ? 0 : karakter < batas_dua ? 1 : karakter < batas_tiga ? 2 : 3;
    for (std::size_t i = n; i > 0; --i) {
        tulis[i] = static_cast<char>(static_cast<unsigned char>(tanda_lanjutan | (karakter & enam_bit)));
        karakter >>= bit_lanjutan;
    }
    tulis[0]  = static_cast<char>(static_cast<unsigned char>(tanda_awal[n] | karakter));
    awal_kini = awal;
    setg(isi.data(), tulis, tulis + n + 1);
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
        if (sifat::eq_int_type(intip(), sifat::eof())) {
            return sifat::eof();
        }
        const std::ptrdiff_t awal = simpan_yang_lalu();
        const auto bisa           = std::clamp<std::streamsize>(sumber.in_avail(), 1, static_cast<std::streamsize>(isi.size()) - awal);
        setg(isi.data(), isi.data() + awal, isi.data() + awal + sumber.sgetn(isi.data() + awal, bisa));
        return sifat::to_int_type(*gptr());
    }
    // Nothing is changed before a character has come, so that what was
    // read last can still be put back at the end of the input.
    int dibaca          = 0;
    const int_type unit = baca_unit(dibaca);
    if (sifat::eq_int_type(unit, sifat::eof())) {
        return unit;
    }
    char32_t karakter = pengganti;
    if (unit >= tinggi_awal && unit < rendah_awal) {
        const int_type rendah = baca_unit(dibaca);
        if (rendah >= rendah_awal && rendah <= rendah_akhir) {
            karakter =
                di_atas_bmp + (static_cast<char32_t>(unit - tinggi_awal) << bit_separuh) + static_cast<char32_t>(rendah - rendah_awal);
        } else if (!sifat::eq_int_type(rendah, sifat::eof()) && rendah != terpotong) {
            // A character of its own, read next.
            tertunda = rendah;
            dibaca -= 2;
        }
    } else if (unit != terpotong && (unit < rendah_awal || unit > rendah_akhir)) {
        karakter = static_cast<char32_t>(unit);
    }
    const std::ptrdiff_t awal = simpan_yang_lalu();
    lebar                     = dibaca;
    tulis_utf8(karakter, awal);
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
    // A character begun, or put back, counts as not read: its bytes are
    // still the next reader's.
    off_type belum_dibaca = sifat::eq_int_type(tertunda, sifat::eof()) ? 0 : 2;
    if (jenis == bentuk::bita || jenis == bentuk::belum_dilihat) {
        belum_dibaca += egptr() - gptr();
    } else if (gptr() < eback() + awal_kini) {
        belum_dibaca += lebar + lebar_lalu;
    } else if (gptr() < egptr()) {
        belum_dibaca += lebar;
    }
    return letak - belum_dibaca;
}

masukan_teks::pos_type masukan_teks::seekpos(pos_type letak, std::ios_base::openmode arah)
{
    const pos_type hasil = sumber.pubseekpos(letak, arah);
    if (hasil != pos_type(off_type(-1))) {
        // Nothing read before stands for the text from here.
        setg(isi.data(), isi.data(), isi.data());
        tertunda  = sifat::eof();
        habis     = false;
        awal_kini = 0;
        lebar     = 0;
    }
    return hasil;
}
