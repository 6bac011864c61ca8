#pragma once

#include "penyangga_baca.h"

#include <array>
#include <streambuf>

// A descriptor read as std::cin reads it off stdio: a read that fails is
// thrown, so that the stream reading it goes bad instead of taking it for
// the end of the input, and positions are the descriptor's, less what is
// held. Its own, as sync_with_stdio(false) builds six such buffers, and
// binds as many symbols, at every start.
class masukan_berkas : public penyangga_baca {
public:
    explicit masukan_berkas(int berkas) : deskriptor(berkas) {}

    // What is thrown when a read fails; errno says why.
    struct gagal_baca {};

protected:
    int_type underflow() override;
    pos_type seekoff(off_type jarak, std::ios_base::seekdir dari, std::ios_base::openmode arah) override;
    pos_type seekpos(pos_type letak, std::ios_base::openmode arah) override;

private:
    int deskriptor;
    static constexpr std::size_t muat = 8192;
    std::array<char, muat> isi{};
};
