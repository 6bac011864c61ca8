#include "masukan_teks.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

using sifat = std::char_traits<char>;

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
    const int_type c = intip();
    if (!habis) {
        sumber.sbumpc();
    }
    return c;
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
    const karakter_utf16 karakter = baca_karakter();
    if (karakter.lebar == 0) {
        return sifat::eof();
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
