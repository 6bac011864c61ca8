#pragma once

#include "penyangga_baca.h"

#include <array>
#include <streambuf>

// A descriptor read as std::cin reads it off stdio, and positions are the
// descriptor's, less what is held. A read that fails ends the input as
// its end would, and its reason stays to be asked for: no exception, and
// nothing left in errno for someone else. Its own, as
// sync_with_stdio(false) builds six such buffers, and binds as many
// symbols, at every start.
class masukan_berkas : public penyangga_baca {
public:
    explicit masukan_berkas(int berkas) : deskriptor(berkas) {}

    // errno of the read that failed, 0 while none has.
    [[nodiscard]] int sebab_gagal() const override { return sebab; }

protected:
    int_type underflow() override;
    pos_type seekoff(off_type jarak, std::ios_base::seekdir dari, std::ios_base::openmode arah) override;
    pos_type seekpos(pos_type letak, std::ios_base::openmode arah) override;

private:
    int deskriptor;
    int sebab                         = 0;
    static constexpr std::size_t muat = 8192;
    std::array<char, muat> isi{};
};

// Leaves standard input just past what was taken from `masukan`, for the
// next program that reads it.
void tinggalkan_sesudah_dipakai(std::streambuf& masukan);
