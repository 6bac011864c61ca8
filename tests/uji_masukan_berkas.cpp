#include "masukan_berkas.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <istream>
#include <iterator>
#include <string>
#include <unistd.h>
#ifndef _WIN32
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#endif

namespace {

// A file of `isi`, open for reading at its start.
struct berkas {
    explicit berkas(const std::string& isi) : aliran(std::tmpfile())
    {
        EXPECT_GE(std::fputs(isi.c_str(), aliran), 0);
        EXPECT_EQ(std::fflush(aliran), 0);
        EXPECT_EQ(lseek(fileno(aliran), 0, SEEK_SET), 0);
    }
    ~berkas() { EXPECT_EQ(std::fclose(aliran), 0); }
    berkas(const berkas&)            = delete;
    berkas& operator=(const berkas&) = delete;
    std::FILE* aliran;
};

TEST(masukan_berkas, letak_berkas_kurang_yang_ditahan)
{
    // Where reading stands is the descriptor's place less what the buffer
    // holds, and a seek moves the descriptor and drops what it held.
    const berkas b("abc\ndef\n");
    masukan_berkas penyangga(fileno(b.aliran));
    std::istream masuk(&penyangga);
    EXPECT_EQ(masuk.get(), 'a');
    EXPECT_EQ(masuk.get(), 'b');
    EXPECT_EQ(masuk.tellg(), 2);
    EXPECT_EQ(lseek(fileno(b.aliran), 0, SEEK_CUR), 8);
    ASSERT_TRUE(masuk.seekg(5));
    EXPECT_EQ(lseek(fileno(b.aliran), 0, SEEK_CUR), 5);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(masuk), {}), "ef\n");
    EXPECT_FALSE(masuk.bad());
}

#ifndef _WIN32
// Two descriptors joined as a pipe, a socket pair or a terminal in raw
// mode are, `[0]` read, `[1]` written.
struct sambungan {
    explicit sambungan(const std::string& jenis)
    {
        if (jenis == "pipe") {
            EXPECT_EQ(pipe(ujung.data()), 0);
        } else if (jenis == "socket") {
            EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ujung.data()), 0);
        } else {
            ujung[1] = posix_openpt(O_RDWR | O_NOCTTY);
            EXPECT_GE(ujung[1], 0);
            EXPECT_EQ(grantpt(ujung[1]), 0);
            EXPECT_EQ(unlockpt(ujung[1]), 0);
            ujung[0] = open(ptsname(ujung[1]), O_RDWR | O_NOCTTY);
            termios mode{};
            EXPECT_EQ(tcgetattr(ujung[0], &mode), 0);
            cfmakeraw(&mode);
            EXPECT_EQ(tcsetattr(ujung[0], TCSANOW, &mode), 0);
        }
    }
    ~sambungan()
    {
        for (const int d : ujung) {
            close(d);
        }
    }
    sambungan(const sambungan&)            = delete;
    sambungan& operator=(const sambungan&) = delete;
    void tulis(const std::string& isi) const { EXPECT_EQ(write(ujung[1], isi.data(), isi.size()), static_cast<ssize_t>(isi.size())); }
    // What is still there for the next reader.
    [[nodiscard]] int tersisa() const
    {
        int n = -1;
        EXPECT_EQ(ioctl(ujung[0], FIONREAD, &n), 0);
        return n;
    }
    std::array<int, 2> ujung{-1, -1};
};

TEST(masukan_berkas, yang_belum_dipakai_tetap_tersisa)
{
    // From a pipe, a socket, or a terminal whose reads are not lines,
    // nothing is taken past what was used: only looked at, then taken at
    // the next read and when sought to. Positions count what this buffer
    // had, and nothing taken can be sought back to. (A terminal's bytes
    // reach its reader a moment after they are written: only what the
    // next reader gets is asked of it.)
    for (const std::string jenis : {"pipe", "socket", "terminal"}) {
        SCOPED_TRACE(jenis);
        const sambungan s(jenis);
        const bool terminal = jenis == "terminal";
        s.tulis("12\n7\n");
        masukan_berkas penyangga(s.ujung[0]);
        std::istream masuk(&penyangga);
        EXPECT_EQ(masuk.get(), '1');
        EXPECT_EQ(masuk.tellg(), 1);
        EXPECT_TRUE(terminal || s.tersisa() == 5);
        EXPECT_EQ(masuk.get(), '2');
        EXPECT_EQ(masuk.get(), '\n');
        EXPECT_EQ(masuk.tellg(), 3);
        ASSERT_TRUE(masuk.seekg(3));
        EXPECT_TRUE(terminal || s.tersisa() == 2);
        EXPECT_FALSE(masuk.seekg(2));
        masuk.clear();
        EXPECT_EQ(masuk.get(), '7');
        EXPECT_EQ(masuk.tellg(), 4);
        s.tulis("8\n");
        EXPECT_EQ(masuk.get(), '\n');
        EXPECT_EQ(masuk.get(), '8');
        // The read for the 8 took "7\n", and the 8 is taken when sought past.
        EXPECT_TRUE(terminal || s.tersisa() == 2);
        ASSERT_TRUE(masuk.seekg(6));
        std::string berikutnya(1, ' ');
        EXPECT_EQ(read(s.ujung[0], berikutnya.data(), 1), 1);
        EXPECT_EQ(berikutnya, "\n");
        EXPECT_EQ(penyangga.sebab_gagal(), 0);
    }
}

TEST(masukan_berkas, tidak_menunggu_bila_tanpa_tunggu)
{
    // A description left non-blocking by an earlier program: the read
    // fails at once with its reason, it neither waits nor spins.
    for (const std::string jenis : {"pipe", "socket", "terminal"}) {
        SCOPED_TRACE(jenis);
        const sambungan s(jenis);
        ASSERT_EQ(fcntl(s.ujung[0], F_SETFL, fcntl(s.ujung[0], F_GETFL) | O_NONBLOCK), 0);
        masukan_berkas penyangga(s.ujung[0]);
        std::istream masuk(&penyangga);
        EXPECT_EQ(masuk.get(), std::istream::traits_type::eof());
        EXPECT_EQ(penyangga.sebab_gagal(), EAGAIN);
    }
}

TEST(masukan_berkas, gagal_membaca_bukan_akhir)
{
    // A directory cannot be read: the input ends, nothing is thrown, the
    // buffer keeps why, and no later read is tried. The end of a file
    // that could be read keeps no reason.
    const int direktori = open("/", O_RDONLY);
    ASSERT_GE(direktori, 0);
    masukan_berkas penyangga(direktori);
    std::istream masuk(&penyangga);
    masuk.exceptions(std::ios_base::badbit);
    EXPECT_EQ(masuk.get(), std::istream::traits_type::eof());
    EXPECT_FALSE(masuk.bad());
    EXPECT_EQ(penyangga.sebab_gagal(), EISDIR);
    close(direktori);
    masuk.clear();
    EXPECT_EQ(masuk.get(), std::istream::traits_type::eof());
    EXPECT_EQ(penyangga.sebab_gagal(), EISDIR);

    const berkas b("5\n");
    masukan_berkas utuh(fileno(b.aliran));
    std::istream dari_berkas(&utuh);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(dari_berkas), {}), "5\n");
    EXPECT_EQ(utuh.sebab_gagal(), 0);
}
#endif

} // namespace
