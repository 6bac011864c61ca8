#pragma once

#include "penyangga_baca.h"

#include <array>
#include <cstddef>
#include <streambuf>

// Standard input as the text Windows' own tools save: a UTF-8 byte order
// mark is dropped, and UTF-16 of either byte order, known by its mark,
// is read as the UTF-8 of its characters (U+FFFD for a broken one). Where
// an earlier run left off inside UTF-16 text there is no mark, but its
// first two characters, ASCII beside a NUL each, tell it, or one and the
// end of the input; a terminal, which never sends UTF-16, is not asked.
// No other encoding is guessed: every other byte passes as it is.
// Positions are the source's, so a file can be left just past the text
// that was read. The last character read can be put back, and the end of
// the input, once seen, stays: a terminal's Ctrl-D comes once.
class masukan_teks : public penyangga_baca {
public:
    explicit masukan_teks(std::streambuf& asal, bool dari_terminal = false) : sumber(asal), terminal(dari_terminal) {}

    // The form of the text, known at the first read.
    enum class bentuk { belum_dilihat, bita, utf16le, utf16be };

protected:
    int_type underflow() override;
    pos_type seekoff(off_type jarak, std::ios_base::seekdir dari, std::ios_base::openmode arah) override;
    pos_type seekpos(pos_type letak, std::ios_base::openmode arah) override;

private:
    void kenali_tanda();
    void kenali_tanpa_tanda();
    int_type intip();
    int_type ambil();
    int_type baca_unit(int& dibaca);
    // A character of UTF-16 and the source's bytes it took, none at the end.
    struct karakter_utf16 {
        char32_t kode;
        int lebar;
    };
    karakter_utf16 baca_karakter();
    std::ptrdiff_t simpan_yang_lalu();
    void tulis_utf8(karakter_utf16 karakter);

    std::streambuf& sumber;
    bool terminal;
    bentuk jenis = bentuk::belum_dilihat;
    bool habis   = false;
    // What was read last, kept for a putback, then bytes as they are, or
    // one character's UTF-8.
    static constexpr std::size_t muat        = 256;
    static constexpr std::ptrdiff_t simpanan = 4;
    std::array<char, muat> isi{};
    // UTF-16: where in `isi` the character being read begins, the source's
    // bytes behind it and behind the one kept before it, and a unit read
    // ahead.
    std::ptrdiff_t awal_kini = 0;
    int lebar                = 0;
    int lebar_lalu           = 0;
    int_type tertunda        = traits_type::eof();
};
