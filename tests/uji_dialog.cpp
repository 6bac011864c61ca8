#include "dialog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

namespace {

const std::string prompt      = "Masukkan sisi   : \n";
const std::string kosong      = "Masukan kosong: tidak ada sisi yang dibaca.\n";
const std::string tidak_valid = "Masukan tidak valid: sisi harus bilangan bulat, ditulis tanpa titik atau koma.\n";
const std::string rentang     = "Sisi di luar rentang: sisi harus bilangan bulat dari -46340 sampai 46340.\n";

std::string hasil(const std::string& sisi, const std::string& keliling, const std::string& luas)
{
    return prompt + "Sisi            = " + sisi + "\n\n" + "Keliling        = " + keliling + "\n\n" + "Luas            = " + luas +
           "\n\n";
}

struct kasus_dialog {
    std::string masukan;
    std::string keluaran;
    std::string galat;
    int status;
};

TEST(dialog, menjawab_setiap_masukan)
{
    const kasus_dialog tabel[] = {
        {"5\n", hasil("5", "20", "25"), "", 0},
        {"7\n", hasil("7", "28", "49"), "", 0},
        {"0\n", hasil("0", "0", "0"), "", 0},
        {"-3\n", hasil("-3", "-12", "9"), "", 0},
        {"+5\n", hasil("5", "20", "25"), "", 0},
        {"\n\n \t 5\n", hasil("5", "20", "25"), "", 0},
        {"12abc\n", hasil("12", "48", "144"), "", 0},
        {"5\r\n", hasil("5", "20", "25"), "", 0},
        {"5", hasil("5", "20", "25"), "", 0},
        {"5 6\n", hasil("5", "20", "25"), "", 0},
        {"007\n", hasil("7", "28", "49"), "", 0},
        {std::string("5\0", 2), hasil("5", "20", "25"), "", 0},
        {"5.\n", hasil("5", "20", "25"), "", 0},
        {"5,\n", hasil("5", "20", "25"), "", 0},
        {"5 .5\n", hasil("5", "20", "25"), "", 0},
        {"5..5\n", hasil("5", "20", "25"), "", 0},
        {"5,,5\n", hasil("5", "20", "25"), "", 0},
        {"5.x\n", hasil("5", "20", "25"), "", 0},
        {"1e3\n", hasil("1", "4", "1"), "", 0},
        {"0x10\n", hasil("0", "0", "0"), "", 0},
        {"46340\n", hasil("46340", "185360", "2147395600"), "", 0},
        {"-46340\n", hasil("-46340", "-185360", "2147395600"), "", 0},

        {"46341\n", prompt, rentang, 1},
        {"-46341\n", prompt, rentang, 1},
        {"2147483647\n", prompt, rentang, 1},
        {"2147483648\n", prompt, rentang, 1},
        {"-2147483649\n", prompt, rentang, 1},
        {"99999999999999999999999\n", prompt, rentang, 1},

        {"", prompt, kosong, 1},
        {" \n\t\r\n", prompt, kosong, 1},

        {"abc\n", prompt, tidak_valid, 1},
        {"-\n", prompt, tidak_valid, 1},
        {"+", prompt, tidak_valid, 1},
        {"- 5\n", prompt, tidak_valid, 1},
        {"--5\n", prompt, tidak_valid, 1},
        {"x5\n", prompt, tidak_valid, 1},
        {std::string(1, '\0') + "5", prompt, tidak_valid, 1},
        {std::string("\xEF\xBB\xBF") + "5\n", prompt, tidak_valid, 1},

        // A decimal is no whole number, whatever its size or fraction.
        {"5.5\n", prompt, tidak_valid, 1},
        {"5,5\n", prompt, tidak_valid, 1},
        {"-0.5\n", prompt, tidak_valid, 1},
        {"+0,25", prompt, tidak_valid, 1},
        {"7,0\n", prompt, tidak_valid, 1},
        // Both ends of the digits, behind either mark.
        {"5.9\n", prompt, tidak_valid, 1},
        {"-1,9\n", prompt, tidak_valid, 1},
        {"3.0\n", prompt, tidak_valid, 1},
        {"46341.5\n", prompt, tidak_valid, 1},
        {"99999999999.5\n", prompt, tidak_valid, 1},
        {"-99999999999,5\n", prompt, tidak_valid, 1},
    };
    for (const auto& k : tabel) {
        SCOPED_TRACE(testing::PrintToString(k.masukan));
        std::istringstream masuk(k.masukan);
        std::ostringstream keluar;
        std::ostringstream galat;
        EXPECT_EQ(jalankan_dialog(masuk, keluar, galat), k.status);
        EXPECT_EQ(keluar.str(), k.keluaran);
        EXPECT_EQ(galat.str(), k.galat);
    }
}

TEST(dialog, sisa_baris_tidak_dibaca)
{
    // Looking past a point or a comma for a fraction gives both back.
    const std::pair<std::string, std::string> tabel[] = {
        {"12abc\nlagi", "abc\nlagi"},
        {"5.x\nlagi", ".x\nlagi"},
        {"5,\nlagi", ",\nlagi"},
        {"5.", "."},
    };
    for (const auto& [masukan, sisa] : tabel) {
        SCOPED_TRACE(testing::PrintToString(masukan));
        std::istringstream masuk(masukan);
        std::ostringstream keluar;
        std::ostringstream galat;
        EXPECT_EQ(jalankan_dialog(masuk, keluar, galat), 0);
        masuk.clear();
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(masuk), {}), sisa);
    }
}

// Input that gives `awal`, then fails as a read from the system does.
struct masukan_gagal : std::streambuf {
    explicit masukan_gagal(std::string awal) : isi(std::move(awal)) { setg(isi.data(), isi.data(), isi.data() + isi.size()); }
    int_type underflow() override
    {
        errno = EIO;
        throw std::ios_base::failure("read failed");
    }
    std::string isi;
};

TEST(dialog, gagal_membaca_bukan_masukan_kosong)
{
    // Wherever the read fails, it is reported with its reason, never as
    // empty input, an invalid side or a result.
    const std::string pesan = "Gagal membaca masukan: " + std::string(std::strerror(EIO)) + "\n";
    for (const std::string awal : {"", " \n\n", "12", "-", "5.", "99999999999"}) {
        SCOPED_TRACE(testing::PrintToString(awal));
        masukan_gagal sumber(awal);
        std::istream masuk(&sumber);
        std::ostringstream keluar;
        std::ostringstream galat;
        EXPECT_EQ(jalankan_dialog(masuk, keluar, galat), 1);
        EXPECT_EQ(keluar.str(), prompt);
        EXPECT_EQ(galat.str(), pesan);
    }
}

// An output that refuses every byte, like a full disk.
struct keluaran_penuh : std::streambuf {
    int_type overflow(int_type /*c*/) override { return traits_type::eof(); }
};

TEST(dialog, gagal_menulis_bukan_sukses)
{
    std::istringstream masuk("5\n");
    keluaran_penuh penuh;
    std::ostream keluar(&penuh);
    std::ostringstream galat;
    EXPECT_EQ(jalankan_dialog(masuk, keluar, galat), 1);
    EXPECT_EQ(galat.str(), "");
    // It stops before reading, so nothing can mask the failed write.
    EXPECT_EQ(masuk.tellg(), 0);
}

} // namespace
