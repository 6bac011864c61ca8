#pragma once

#include "penyangga_baca.h"

#include <array>
#include <streambuf>

// A descriptor read as std::cin reads it off stdio, and never taken past
// what was used: positions count from where it stood, and the descriptor
// is left just past a position sought to, for the next program that reads
// it. A file is read ahead and sought back; a pipe or a socket is looked
// at without taking its bytes, which are taken once used: at the next
// read, and when sought to; a terminal is read a line at a time, anything
// else one byte at a time. A
// read that fails ends the input as its end would, and its reason stays
// to be asked for: no exception, and nothing left in errno for someone
// else. Its own, as sync_with_stdio(false) builds six such buffers, and
// binds as many symbols, at every start.
class masukan_berkas : public penyangga_baca {
public:
    explicit masukan_berkas(int berkas) : deskriptor(berkas) {}
    ~masukan_berkas() override;
    masukan_berkas(const masukan_berkas&)            = delete;
    masukan_berkas& operator=(const masukan_berkas&) = delete;

    // errno of the read that failed, 0 while none has.
    [[nodiscard]] int sebab_gagal() const override { return sebab; }
    // Whether the descriptor is a terminal, which sends text as typed.
    [[nodiscard]] bool terminal() const;

protected:
    int_type underflow() override;
    pos_type seekoff(off_type jarak, std::ios_base::seekdir dari, std::ios_base::openmode arah) override;
    pos_type seekpos(pos_type letak, std::ios_base::openmode arah) override;

private:
    // How the descriptor is read, chosen at the first read.
    enum class cara { belum_dipilih, berkas, salinan, soket, terminal, satu_bita };
    void pilih_cara();
    long lihat();
    long salin();
    bool ambil_sampai(std::ptrdiff_t n);

    int deskriptor;
    int sebab  = 0;
    cara jenis = cara::belum_dipilih;
    // A pipe of our own that tee(2) copies standard input's pipe into.
    std::array<int, 2> salinan{-1, -1};
    // Where `isi` begins among the bytes this buffer has had, and how many
    // of its bytes are taken from the descriptor; the rest were only looked at.
    off_type awal_isi                 = 0;
    std::ptrdiff_t diambil            = 0;
    static constexpr std::size_t muat = 8192;
    std::array<char, muat> isi{};
};

// Leaves standard input just past what was taken from `masukan`, for the
// next program that reads it.
void tinggalkan_sesudah_dipakai(std::streambuf& masukan);
