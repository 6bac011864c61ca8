#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <streambuf>

// A stream buffer that is only read, whose every virtual function is its
// own: std::streambuf's are libstdc++'s, and a vtable naming them has
// them bound at every start. The rest as std::streambuf does it.
class penyangga_baca : public std::streambuf {
public:
    // Why a read failed (errno's value), 0 while none has: a failed read
    // ends the input as its end would, and only this tells them apart.
    [[nodiscard]] virtual int sebab_gagal() const { return 0; }

protected:
    int_type uflow() override
    {
        const int_type c = underflow();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            setg(eback(), gptr() + 1, egptr());
        }
        return c;
    }

    std::streamsize xsgetn(char_type* ke, std::streamsize jumlah) override
    {
        std::streamsize dibaca = 0;
        while (dibaca < jumlah && (gptr() < egptr() || !traits_type::eq_int_type(underflow(), traits_type::eof()))) {
            const std::streamsize n = std::min<std::streamsize>(egptr() - gptr(), jumlah - dibaca);
            std::memcpy(ke + dibaca, gptr(), static_cast<std::size_t>(n));
            setg(eback(), gptr() + n, egptr());
            dibaca += n;
        }
        return dibaca;
    }

    void imbue(const std::locale& /*lokal*/) override {}
    std::streambuf* setbuf(char_type* /*tempat*/, std::streamsize /*ukuran*/) override { return this; }
    int sync() override { return 0; }
    std::streamsize showmanyc() override { return 0; }
    int_type pbackfail(int_type /*c*/) override { return traits_type::eof(); }
    std::streamsize xsputn(const char_type* /*dari*/, std::streamsize /*jumlah*/) override { return 0; }
    int_type overflow(int_type /*c*/) override { return traits_type::eof(); }
};
