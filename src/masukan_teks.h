#pragma once

#include <array>
#include <cstddef>
#include <streambuf>

// Standard input as the text Windows' own tools save: a UTF-8 byte order
// mark is dropped, and UTF-16 of either byte order, known by its mark,
// is read as the UTF-8 of its characters (U+FFFD for a broken one). No
// other encoding is guessed: without a mark every byte passes as it is.
// Positions are the source's, so a file can be left just past the text
// that was read.
class masukan_teks : public std::streambuf {
public:
    explicit masukan_teks(std::streambuf& asal) : sumber(asal) {}

    // The form of the text, known at the first read.
    enum class bentuk { belum_dilihat, bita, utf16le, utf16be };

protected:
    int_type underflow() override;
    pos_type seekoff(off_type jarak, std::ios_base::seekdir dari, std::ios_base::openmode arah) override;
    pos_type seekpos(pos_type letak, std::ios_base::openmode arah) override;

private:
    void kenali_tanda();
    int_type baca_unit();
    void tulis_utf8(char32_t karakter);

    std::streambuf& sumber;
    bentuk jenis = bentuk::belum_dilihat;
    // Bytes as they are, or one character's UTF-8.
    static constexpr std::size_t muat = 256;
    std::array<char, muat> isi{};
    // The source's bytes behind what `isi` holds, and a unit read ahead.
    int lebar         = 0;
    int_type tertunda = traits_type::eof();
};
