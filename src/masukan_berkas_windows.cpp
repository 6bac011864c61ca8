#include "masukan_berkas.h"

#include <cerrno>
#include <unistd.h>

// Standard input is read in text mode, CR LF made LF: a position tells
// where a file stands, but what the text layer used no longer does. What
// a pipe holds is read as it comes.

masukan_berkas::~masukan_berkas() = default;

bool masukan_berkas::terminal() const
{
    return isatty(deskriptor) != 0;
}

masukan_berkas::int_type masukan_berkas::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (sebab != 0) {
        return traits_type::eof();
    }
    ssize_t dibaca = 0;
    do {
        dibaca = read(deskriptor, isi.data(), isi.size());
    } while (dibaca < 0 && errno == EINTR);
    if (dibaca < 0) {
        sebab = errno;
        return traits_type::eof();
    }
    setg(isi.data(), isi.data(), isi.data() + dibaca);
    return dibaca == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

masukan_berkas::pos_type masukan_berkas::seekoff(off_type jarak, std::ios_base::seekdir dari, std::ios_base::openmode arah)
{
    if (jarak != 0 || dari != std::ios_base::cur || (arah & std::ios_base::in) == 0) {
        return {off_type(-1)};
    }
    const off_t letak = lseek(deskriptor, 0, SEEK_CUR);
    return {letak < 0 ? off_type(-1) : letak - (egptr() - gptr())};
}

masukan_berkas::pos_type masukan_berkas::seekpos(pos_type letak, std::ios_base::openmode arah)
{
    if ((arah & std::ios_base::in) == 0 || lseek(deskriptor, off_t(letak), SEEK_SET) < 0) {
        return {off_type(-1)};
    }
    setg(isi.data(), isi.data(), isi.data());
    return letak;
}

void tinggalkan_sesudah_dipakai(std::streambuf& /*masukan*/)
{
    // What the first run read ahead is gone for the next one.
}
