#include "masukan_berkas.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

// Each run takes exactly its own line, however the bytes come: a pipe's
// or a socket's bytes past the line are the next program's, and once read
// they cannot be given back. So they are only looked at until the text
// layer has used them: a pipe through tee(2), a socket with MSG_PEEK. A
// terminal in canonical mode gives at most a line a read, the side's
// whole line, as ever; anything else that cannot seek is read one byte a
// time, as the shells' read does. A look shows the descriptor's bytes
// from the first not yet taken, so what was used is taken before each new
// look.

masukan_berkas::~masukan_berkas()
{
    for (const int d : salinan) {
        if (d >= 0) {
            close(d);
        }
    }
}

bool masukan_berkas::terminal() const
{
    return isatty(deskriptor) == 1;
}

void masukan_berkas::pilih_cara()
{
    // Where the descriptor cannot even be looked at, its read tells why.
    jenis = cara::satu_bita;
    struct stat keadaan {};
    if (lseek(deskriptor, 0, SEEK_CUR) >= 0) {
        jenis = cara::berkas;
    } else if (fstat(deskriptor, &keadaan) != 0) {
        return;
#ifdef __linux__
    } else if (S_ISFIFO(keadaan.st_mode)) {
        if (pipe2(salinan.data(), O_CLOEXEC) == 0) {
            jenis = cara::salinan;
        }
#endif
    } else if (isatty(deskriptor) == 1) {
        jenis = cara::terminal;
    } else if (S_ISSOCK(keadaan.st_mode)) {
        int macam         = 0;
        socklen_t panjang = sizeof macam;
        if (getsockopt(deskriptor, SOL_SOCKET, SO_TYPE, &macam, &panjang) == 0 && macam == SOCK_STREAM) {
            jenis = cara::soket;
        }
    }
}

// Puts the descriptor's next bytes in `isi`: read from a file, or one, or
// only looked at. Returns how many, 0 at the end, -1 with errno.
long masukan_berkas::lihat()
{
    for (;;) {
        long n = -1;
        switch (jenis) {
        case cara::berkas:
            n = read(deskriptor, isi.data(), isi.size());
            break;
        case cara::soket:
            n = recv(deskriptor, isi.data(), isi.size(), MSG_PEEK);
            break;
        case cara::terminal: {
            termios mode{};
            const bool baris = tcgetattr(deskriptor, &mode) == 0 && (mode.c_lflag & ICANON) != 0;
            n                = read(deskriptor, isi.data(), baris ? isi.size() : 1);
            break;
        }
        case cara::salinan:
            n = salin();
            if (n < 0 && errno == EINVAL) {
                jenis = cara::satu_bita; // a pipe tee cannot copy
                continue;
            }
            break;
        default:
            n = read(deskriptor, isi.data(), 1);
            break;
        }
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

// The pipe's bytes copied into our own, then read from there.
long masukan_berkas::salin()
{
#ifdef __linux__
    // tee waits whatever O_NONBLOCK says; a description left non-blocking
    // by an earlier program must fail at once, not wait.
    const int status        = fcntl(deskriptor, F_GETFL);
    const unsigned int opsi = status >= 0 && (status & O_NONBLOCK) != 0 ? SPLICE_F_NONBLOCK : 0;
    const long n            = tee(deskriptor, salinan[1], isi.size(), opsi);
    for (long dibaca = 0; dibaca < n;) {
        const long k = read(salinan[0], isi.data() + dibaca, static_cast<std::size_t>(n - dibaca));
        if (k == 0) {
            errno = EIO; // the copy is short of what tee said it holds
        }
        if (k <= 0 && errno != EINTR) {
            return -1;
        }
        dibaca += k > 0 ? k : 0;
    }
    return n;
#else
    errno = EINVAL;
    return -1;
#endif
}

// Takes from the descriptor the bytes of `isi` up to `n` that were only
// looked at: they are the same bytes, read again in their place.
bool masukan_berkas::ambil_sampai(std::ptrdiff_t n)
{
    while (diambil < n) {
        const long k = read(deskriptor, isi.data() + diambil, static_cast<std::size_t>(n - diambil));
        if (k < 0 && errno == EINTR) {
            continue;
        }
        if (k <= 0) {
            sebab = k == 0 ? EIO : errno;
            return false;
        }
        diambil += k;
    }
    return true;
}

masukan_berkas::int_type masukan_berkas::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // A read that failed ends the input for good: the next one would fail
    // the same way, or pass for data after the failure.
    if (sebab != 0) {
        return traits_type::eof();
    }
    if (jenis == cara::belum_dipilih) {
        pilih_cara();
    }
    // All that was handed on is used.
    if (!ambil_sampai(egptr() - eback())) {
        return traits_type::eof();
    }
    awal_isi += egptr() - eback();
    const long n = lihat();
    if (n < 0) {
        sebab = errno;
        setg(isi.data(), isi.data(), isi.data());
        diambil = 0;
        return traits_type::eof();
    }
    setg(isi.data(), isi.data(), isi.data() + n);
    diambil = jenis == cara::salinan || jenis == cara::soket ? 0 : n;
    return n == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

masukan_berkas::pos_type masukan_berkas::seekoff(off_type jarak, std::ios_base::seekdir dari, std::ios_base::openmode arah)
{
    // Only where reading stands is asked for.
    if (jarak != 0 || dari != std::ios_base::cur || (arah & std::ios_base::in) == 0) {
        return {off_type(-1)};
    }
    if (jenis == cara::belum_dipilih) {
        pilih_cara();
    }
    if (jenis != cara::berkas) {
        return {awal_isi + (gptr() - eback())};
    }
    const off_t letak = lseek(deskriptor, 0, SEEK_CUR);
    return {letak < 0 ? off_type(-1) : letak - (egptr() - gptr())};
}

masukan_berkas::pos_type masukan_berkas::seekpos(pos_type letak, std::ios_base::openmode arah)
{
    if ((arah & std::ios_base::in) == 0) {
        return {off_type(-1)};
    }
    if (jenis == cara::belum_dipilih) {
        pilih_cara();
    }
    if (jenis == cara::berkas) {
        if (lseek(deskriptor, off_t(letak), SEEK_SET) < 0) {
            return {off_type(-1)};
        }
    } else {
        // Forward only, within what was looked at: what was taken is gone.
        const off_type n = off_type(letak) - awal_isi;
        if (n < diambil || n > egptr() - eback() || !ambil_sampai(static_cast<std::ptrdiff_t>(n))) {
            return {off_type(-1)};
        }
        awal_isi = letak;
        diambil  = 0;
    }
    // What follows is looked at afresh.
    setg(isi.data(), isi.data(), isi.data());
    return letak;
}

void tinggalkan_sesudah_dipakai(std::streambuf& masukan)
{
    // A file is sought back to there, the bytes of a pipe or a socket up
    // to there are taken.
    const auto letak = masukan.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (letak != std::streambuf::pos_type(-1)) {
        masukan.pubseekpos(letak, std::ios_base::in);
    }
}
