#include "masukan_berkas.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <istream>
#include <iterator>
#include <string>
#include <unistd.h>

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
TEST(masukan_berkas, pipa_tanpa_letak)
{
    int pipa[2];
    ASSERT_EQ(pipe(pipa), 0);
    ASSERT_EQ(write(pipa[1], "5\n", 2), 2);
    close(pipa[1]);
    masukan_berkas penyangga(pipa[0]);
    std::istream masuk(&penyangga);
    EXPECT_EQ(masuk.get(), '5');
    EXPECT_EQ(masuk.tellg(), -1);
    masuk.clear();
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(masuk), {}), "\n");
    close(pipa[0]);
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
