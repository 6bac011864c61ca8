#include "dialog.h"
#include "teks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The texts as the program has them: the end-to-end tests hold them
// against what it writes.
const std::string prompt      = std::string(teks::minta_sisi) + "\n";
const std::string kosong      = std::string(teks::pesan_kosong) + "\n";
const std::string tidak_valid = std::string(teks::pesan_tidak_valid) + "\n";
const std::string rentang     = std::string(teks::pesan_rentang) + "\n";

std::string hasil(const std::string& sisi, const std::string& keliling, const std::string& luas)
{
    const auto baris = [](std::string_view label, const std::string& nilai) { return std::string(label) + nilai + "\n\n"; };
    return prompt + baris(teks::label_sisi, sisi) + baris(teks::label_keliling, keliling) + baris(teks::label_luas, luas);
}

struct kasus_dialog {
    std::string masukan;
    std::string keluaran;
    std::string galat;
    int status;
};

TEST(dialog, menjawab_setiap_masukan)
{
    // The inputs keep their NUL bytes; #s gives the numbers as written.
#define KASUS(masukan, ...) {std::string(masukan, sizeof(masukan) - 1), __VA_ARGS__},
#define HASIL(s, k, l) hasil(#s, #k, #l), "", 0
#define KOSONG prompt, kosong, 1
#define TIDAK_VALID prompt, tidak_valid, 1
#define RENTANG prompt, rentang, 1
    const kasus_dialog tabel[] = {
#include "kasus_dialog.inc"
    };
#undef KASUS
#undef HASIL
#undef KOSONG
#undef TIDAK_VALID
#undef RENTANG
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
    // What is left is the pause's: the rest of the side's line, never
    // beyond its line end, whatever the look past a mark takes.
    const std::pair<std::string, std::string> tabel[] = {
        {"12abc\nlagi", "abc\nlagi"}, {"5.x\nlagi", "x\nlagi"}, {"5,\nlagi", "\nlagi"}, {"5.\n", "\n"}, {"5.", ""},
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
    const std::string pesan = std::string(teks::pesan_gagal_baca) + std::strerror(EIO) + "\n";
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
