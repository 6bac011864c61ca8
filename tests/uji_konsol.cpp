// persegi.exe on a console, driven through the console's own interface as
// a user's keys and eyes would: the window's title where the console is the
// program's own and where it is shared, and a pause that keys typed or
// pasted before it cannot end. Each console here has no window.
//
// Usage: uji_konsol PERSEGI.EXE CMD_MENOLAK.EXE [GTEST_OPTION...]

#include "konsol_bantu.h"

#include <array>
#include <iostream>

namespace {

constexpr int muat_judul = 256;

std::string judul()
{
    std::array<char, muat_judul> isi{};
    GetConsoleTitleA(isi.data(), muat_judul);
    return isi.data();
}

TEST_F(konsol, judul_konsol_sendiri_persegi)
{
    EXPECT_EQ(judul(), "persegi");
}

TEST_F(konsol, judul_konsol_bersama_tetap)
{
    ASSERT_TRUE(SetConsoleTitleA("uji"));
    jalan kedua;
    ASSERT_NO_FATAL_FAILURE(mulai(kedua, 0, nullptr));
    ASSERT_TRUE(kedua.tunggu(prompt)) << kedua.terbaca;
    EXPECT_EQ(judul(), "uji");
    kedua.tulis("5\n");
    kedua.masuk.tutup();
    EXPECT_TRUE(kedua.selesai(tenggat_ms)) << kedua.terbaca;
}

TEST_F(konsol, jeda_menunggu_tombol_sesudah_hasil)
{
    // The side pasted with its line end and two more lines: only the first
    // is the side, and none of the rest may end the pause.
    ASSERT_NO_FATAL_FAILURE(ketik(masukan.h, "5\r7\r8\r"));
    jalan kedua;
    ASSERT_NO_FATAL_FAILURE(mulai(kedua, 0, masukan.h));
    ASSERT_TRUE(kedua.tunggu(jeda)) << kedua.terbaca;
    EXPECT_NE(kedua.terbaca.find(luas), std::string::npos) << kedua.terbaca;
    ASSERT_TRUE(menunggu_tombol(kedua, masukan.h));
    // A key pressed now ends it.
    ASSERT_NO_FATAL_FAILURE(ketik(masukan.h, "x"));
    ASSERT_TRUE(kedua.selesai(tenggat_ms)) << kedua.terbaca;
    EXPECT_EQ(kedua.status(), 0U);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::cerr << "usage: uji_konsol PERSEGI.EXE CMD_MENOLAK.EXE [GTEST_OPTION...]\n";
        return 2;
    }
    program     = argv[1];
    cmd_menolak = argv[2];
    return RUN_ALL_TESTS();
}
