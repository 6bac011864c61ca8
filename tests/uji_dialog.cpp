#include "dialog.h"
#include "masukan_teks.h"
#include "teks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <istream>
#include <limits>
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

// Input as the program reads it: `isi` through the layer that reads
// standard input as text.
struct masukan {
    explicit masukan(const std::string& isi) : sumber(isi) {}
    std::istringstream sumber;
    masukan_teks teks{*sumber.rdbuf()};
    std::istream masuk{&teks};
};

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
        masukan m(k.masukan);
        std::ostringstream keluar;
        std::ostringstream galat;
        EXPECT_EQ(jalankan_dialog(m.masuk, m.teks, keluar, galat), k.status);
        EXPECT_EQ(keluar.str(), k.keluaran);
        EXPECT_EQ(galat.str(), k.galat);
    }
}

// `teks` as UTF-16 bytes, little-endian unless `be`, without a mark.
std::string utf16(std::u16string_view teks, bool be = false)
{
    std::string bita;
    for (const char16_t unit : teks) {
        const auto tinggi = static_cast<char>(unit >> 8);
        const auto rendah = static_cast<char>(unit & 0xFF);
        bita += be ? tinggi : rendah;
        bita += be ? rendah : tinggi;
    }
    return bita;
}

const std::string tanda_utf8 = "\xEF\xBB\xBF";
const std::string tanda_le   = "\xFF\xFE";
const std::string tanda_be   = "\xFE\xFF";

TEST(dialog, tanpa_tanda_bita_apa_adanya)
{
    // Without a byte order mark, and after UTF-8's, the text is the bytes
    // as they are: a mark cut short, NULs, and more than one piece's worth.
    const auto baca = [](const std::string& isi) {
        masukan m(isi);
        return std::string(std::istreambuf_iterator<char>(m.masuk), {});
    };
    const std::string panjang = std::string(1000, '7') + '\0' + tanda_be;
    const std::string tabel[] = {
        tanda_utf8.substr(0, 2) + "5\n",
        tanda_utf8.substr(0, 1),
        tanda_le.substr(0, 1) + "5",
        "\xFE" + tanda_be,
        std::string(1, '\0') + tanda_le,
        "\xEF" + panjang,
        panjang,
    };
    for (const auto& isi : tabel) {
        SCOPED_TRACE(testing::PrintToString(isi));
        EXPECT_EQ(baca(isi), isi);
    }
    EXPECT_EQ(baca(tanda_utf8 + tanda_le + panjang), tanda_le + panjang);
}

TEST(dialog, sisa_baris_tidak_dibaca)
{
    // What is left is the pause's: the rest of the side's line, never
    // beyond its line end, whatever the look past a mark takes. Behind
    // UTF-16's mark it is the characters' UTF-8; a broken character is one
    // U+FFFD, and takes nothing after it.
    const std::pair<std::string, std::string> tabel[] = {
        {"12abc\nlagi", "abc\nlagi"},
        {"5.x\nlagi", "x\nlagi"},
        {"5,\nlagi", "\nlagi"},
        {"5.\n", "\n"},
        {"5.", ""},
        {tanda_utf8 + "12abc\nlagi", "abc\nlagi"},
        {tanda_le + utf16(u"12a\nx"), "a\nx"},
        {tanda_be + utf16(u"5.x\n", true), "x\n"},
        // A pair, é, a high half before a line end, a low half alone.
        {tanda_le + utf16(u"5\xD83D\xDE00\u00E9\xD83D\n\xDE00x"), "\xF0\x9F\x98\x80\xC3\xA9\xEF\xBF\xBD\n\xEF\xBF\xBDx"},
        // A high half, then the input cut in the middle of a unit.
        {tanda_le + utf16(u"5\xD83D") + "x", "\xEF\xBF\xBD"},
    };
    for (const auto& [isi, sisa] : tabel) {
        SCOPED_TRACE(testing::PrintToString(isi));
        masukan m(isi);
        std::ostringstream keluar;
        std::ostringstream galat;
        EXPECT_EQ(jalankan_dialog(m.masuk, m.teks, keluar, galat), 0);
        m.masuk.clear();
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(m.masuk), {}), sisa);
    }
}

TEST(dialog, berkas_ditinggalkan_sesudah_yang_dibaca)
{
    // Where the next program reading the file starts: the source's bytes
    // after what the dialogue took, and after the pause took the rest of
    // the side's line, whatever the form of the text. A character only
    // looked at is left.
    struct kasus {
        std::string isi;
        std::string sesudah_dialog;
        std::string sesudah_jeda;
    };
    const kasus tabel[] = {
        {"12abc\nlagi\n", "abc\nlagi\n", "lagi\n"},
        {tanda_utf8 + "5 x\nlagi\n", " x\nlagi\n", "lagi\n"},
        {tanda_utf8.substr(0, 2) + "5\nlagi", tanda_utf8.substr(0, 2) + "5\nlagi", "lagi"},
        {tanda_le + utf16(u"12a\r\nl\n"), utf16(u"a\r\nl\n"), utf16(u"l\n")},
        {tanda_be + utf16(u"5\nl", true), utf16(u"\nl", true), utf16(u"l", true)},
        {tanda_le + utf16(u"5\xD83D\xDE00\nl"), utf16(u"\xD83D\xDE00\nl"), utf16(u"l")},
        {tanda_le + utf16(u"5\xD83D\nl"), utf16(u"\xD83D\nl"), utf16(u"l")},
        {tanda_le + utf16(u"5") + "\n", "\n", ""},
        {tanda_le, "", ""},
    };
    for (const auto& k : tabel) {
        SCOPED_TRACE(testing::PrintToString(k.isi));
        const auto sisa_berkas = [](masukan& m) {
            m.masuk.clear();
            m.masuk.seekg(m.masuk.tellg());
            return std::string(std::istreambuf_iterator<char>(m.sumber), {});
        };
        std::ostringstream keluar;
        std::ostringstream galat;
        masukan tanpa_jeda(k.isi);
        jalankan_dialog(tanpa_jeda.masuk, tanpa_jeda.teks, keluar, galat);
        EXPECT_EQ(sisa_berkas(tanpa_jeda), k.sesudah_dialog);
        masukan dengan_jeda(k.isi);
        jalankan_dialog(dengan_jeda.masuk, dengan_jeda.teks, keluar, galat);
        dengan_jeda.masuk.clear();
        dengan_jeda.masuk.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        EXPECT_EQ(sisa_berkas(dengan_jeda), k.sesudah_jeda);
    }
}

// Input that gives `awal`, then fails as a read from the system does: the
// end of the input, and the reason kept. errno is spoilt, so that only the
// reason kept can be told.
struct masukan_gagal : penyangga_baca {
    explicit masukan_gagal(std::string awal) : isi(std::move(awal)) { setg(isi.data(), isi.data(), isi.data() + isi.size()); }
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        sebab = EIO;
        errno = ENOENT;
        return traits_type::eof();
    }
    [[nodiscard]] int sebab_gagal() const override { return sebab; }
    std::string isi;
    int sebab = 0;
};

TEST(dialog, gagal_membaca_bukan_masukan_kosong)
{
    // Wherever the read fails, it is reported with its reason, never as
    // empty input, an invalid side or a result.
    const std::string pesan = std::string(teks::pesan_gagal_baca) + std::strerror(EIO) + "\n";
    for (const std::string awal : {"", " \n\n", "12", "-", "5.", "99999999999"}) {
        SCOPED_TRACE(testing::PrintToString(awal));
        masukan_gagal sumber(awal);
        masukan_teks teks(sumber);
        std::istream masuk(&teks);
        std::ostringstream keluar;
        std::ostringstream galat;
        EXPECT_EQ(jalankan_dialog(masuk, sumber, keluar, galat), 1);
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
    masukan m(tanda_le + utf16(u"5\n"));
    keluaran_penuh penuh;
    std::ostream keluar(&penuh);
    std::ostringstream galat;
    EXPECT_EQ(jalankan_dialog(m.masuk, m.teks, keluar, galat), 1);
    EXPECT_EQ(galat.str(), "");
    // It stops before reading, so nothing can mask the failed write.
    EXPECT_EQ(m.masuk.tellg(), 0);
}

} // namespace
