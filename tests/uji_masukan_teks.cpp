#include "masukan_teks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <istream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The class against a decoder of our own, written otherwise: every
// character and the source's byte where it ends. Unicode's numbers are
// spelled out, as its standard gives them.
// NOLINTBEGIN(readability-magic-numbers)
struct karakter {
    char32_t kode;
    std::size_t akhir;
};

std::vector<karakter> urai_utf16(std::string_view bita, std::size_t mulai, bool le)
{
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bita[i]);
        const auto b = static_cast<unsigned char>(bita[i + 1]);
        return static_cast<char32_t>(le ? b * 256 + a : a * 256 + b);
    };
    const auto tinggi = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto rendah = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::vector<karakter> hasil;
    std::size_t i = mulai;
    while (i < bita.size()) {
        const std::size_t sisa = bita.size() - i;
        if (sisa == 1 || (sisa == 3 && tinggi(unit(i)))) {
            hasil.push_back({0xFFFD, bita.size()}); // cut inside a unit
            break;
        }
        const char32_t u = unit(i);
        if (tinggi(u) && sisa >= 4 && rendah(unit(i + 2))) {
            hasil.push_back({0x10000 + (u - 0xD800) * 1024 + (unit(i + 2) - 0xDC00), i + 4});
            i += 4;
        } else {
            hasil.push_back({tinggi(u) || rendah(u) ? char32_t{0xFFFD} : u, i + 2});
            i += 2;
        }
    }
    return hasil;
}

std::string utf8(char32_t k)
{
    const auto b = [](char32_t x) { return static_cast<char>(static_cast<unsigned char>(x)); };
    if (k <= 0x7F) {
        return {b(k)};
    }
    if (k <= 0x7FF) {
        return {b(0xC0 + (k >> 6)), b(0x80 + (k & 0x3F))};
    }
    if (k <= 0xFFFF) {
        return {b(0xE0 + (k >> 12)), b(0x80 + ((k >> 6) & 0x3F)), b(0x80 + (k & 0x3F))};
    }
    return {b(0xF0 + (k >> 18)), b(0x80 + ((k >> 12) & 0x3F)), b(0x80 + ((k >> 6) & 0x3F)), b(0x80 + (k & 0x3F))};
}

// NOLINTEND(readability-magic-numbers)

struct masukan {
    explicit masukan(const std::string& isi) : sumber(isi) {}
    std::istringstream sumber;
    masukan_teks teks{*sumber.rdbuf()};
    std::istream masuk{&teks};
};

std::string unit16(char16_t u, bool le)
{
    const auto tinggi = static_cast<char>(u >> 8);
    const auto rendah = static_cast<char>(u & 0xFF);
    return le ? std::string{rendah, tinggi} : std::string{tinggi, rendah};
}

// Every input built from a few units that sit at the edges, both byte
// orders, behind the mark or behind two characters that tell UTF-16
// without it, whole or cut inside a unit.
struct kasus_utf16 {
    std::string isi;
    std::size_t mulai;
    bool le;
};

std::vector<kasus_utf16> semua_kasus()
{
    // NOLINTNEXTLINE(readability-magic-numbers): the edges, as Unicode numbers them
    const char16_t tepi[] = {u'5',   0x0000, 0x007F, 0x0080, 0x07FF, 0x0800, 0xFFFD,
                             0xFFFF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83D, 0xDE00};
    std::vector<kasus_utf16> semua;
    for (const bool le : {true, false}) {
        const std::string awalan[] = {le ? "\xFF\xFE" : "\xFE\xFF", unit16(u'1', le) + unit16(u'2', le)};
        for (const std::string& depan : awalan) {
            const std::size_t mulai = depan.size() == 2 ? 2 : 0;
            for (const char16_t a : tepi) {
                for (const char16_t b : tepi) {
                    for (const char16_t c : tepi) {
                        const std::string isi = depan + unit16(a, le) + unit16(b, le) + unit16(c, le);
                        semua.push_back({isi, mulai, le});
                        semua.push_back({isi.substr(0, isi.size() - 1), mulai, le});
                    }
                }
            }
        }
    }
    return semua;
}

// The text as the class should give it, and where reading should stand
// once each of its bytes has been read: at the start of the character the
// next byte belongs to, never inside it, nor inside a unit.
struct teks_harapan {
    std::string isi;
    std::vector<std::streamoff> letak;
};

teks_harapan harapan_utf16(const kasus_utf16& k)
{
    teks_harapan h;
    std::size_t awal = k.mulai;
    for (const karakter& c : urai_utf16(k.isi, k.mulai, k.le)) {
        const std::string bita = utf8(c.kode);
        h.isi += bita;
        h.letak.insert(h.letak.end(), bita.size(), static_cast<std::streamoff>(awal));
        awal = c.akhir;
    }
    h.letak.push_back(static_cast<std::streamoff>(awal));
    return h;
}

// Bytes as they are, more than one of the class's pieces.
kasus_utf16 kasus_bita()
{
    constexpr int panjang = 600;
    std::string isi;
    for (int i = 0; i < panjang; ++i) {
        isi += static_cast<char>('0' + i % ('9' - '0' + 1));
    }
    return {isi, 0, true};
}

teks_harapan harapan_bita(const std::string& isi)
{
    teks_harapan h{isi, {}};
    for (std::size_t i = 0; i <= isi.size(); ++i) {
        h.letak.push_back(static_cast<std::streamoff>(i));
    }
    return h;
}

TEST(masukan_teks, karakter_di_tepi)
{
    // Pairs at the ends of the halves, halves alone, and the first code
    // of each length of UTF-8.
    const std::pair<std::u16string, std::string> tabel[] = {
        {u"\xD800\xDFFF", "\xF0\x90\x8F\xBF"},
        {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
        {u"\xD800\xDC00", "\xF0\x90\x80\x80"},
        {u"\xDC00\xDC00", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {u"\xDFFF\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
        {u"\x007F\x0080", "\x7F\xC2\x80"},
        {u"\x07FF\x0800", "\xDF\xBF\xE0\xA0\x80"},
        {u"\xFFFF", "\xEF\xBF\xBF"},
    };
    for (const bool le : {true, false}) {
        for (const auto& [unit, bita] : tabel) {
            std::string isi = le ? "\xFF\xFE" : "\xFE\xFF";
            for (const char16_t u : unit) {
                isi += unit16(u, le);
            }
            SCOPED_TRACE(testing::PrintToString(isi));
            masukan m(isi);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(m.masuk), {}), bita);
        }
    }
}

TEST(masukan_teks, utf16_seperti_pengurai_sendiri)
{
    for (const kasus_utf16& k : semua_kasus()) {
        SCOPED_TRACE(testing::PrintToString(k.isi));
        const teks_harapan h                     = harapan_utf16(k);
        const std::string& harapan               = h.isi;
        const std::vector<std::streamoff>& letak = h.letak;
        for (const karakter& c : urai_utf16(k.isi, k.mulai, k.le)) {
            ASSERT_LE(c.kode, 0x10FFFFU);
        }
        masukan m(k.isi);
        std::string dibaca;
        for (std::size_t i = 0; i < harapan.size(); ++i) {
            dibaca += static_cast<char>(m.masuk.get());
            ASSERT_EQ(m.masuk.tellg(), letak[i + 1]) << "after byte " << i;
        }
        EXPECT_EQ(dibaca, harapan);
        EXPECT_EQ(m.masuk.get(), std::istream::traits_type::eof());
    }
}

// Each input read up to each of its bytes, then: a seek to where reading
// stands, and to a place read before, or a byte put back.
std::vector<std::pair<kasus_utf16, teks_harapan>> kasus_sebagian()
{
    std::vector<std::pair<kasus_utf16, teks_harapan>> semua;
    const kasus_utf16 bita = kasus_bita();
    semua.emplace_back(bita, harapan_bita(bita.isi));
    for (const bool le : {true, false}) {
        // A pair, a high half before a character, which is then a unit
        // read ahead, é, and the input cut inside a unit.
        // NOLINTNEXTLINE(readability-magic-numbers): as Unicode numbers them
        const char16_t unit[] = {u'5', 0xD83D, 0xDE00, 0xD800, u'7', 0x00E9, 0x0800, u'8'};
        std::string isi;
        for (const char16_t u : unit) {
            isi += unit16(u, le);
        }
        const kasus_utf16 bertanda{(le ? "\xFF\xFE" : "\xFE\xFF") + isi + "x", 2, le};
        const kasus_utf16 tanpa_tanda{unit16(u'1', le) + unit16(u'2', le) + isi, 0, le};
        semua.emplace_back(bertanda, harapan_utf16(bertanda));
        semua.emplace_back(tanpa_tanda, harapan_utf16(tanpa_tanda));
    }
    return semua;
}

TEST(masukan_teks, geser_membuang_yang_terbaca_dulu)
{
    // After a seek, nothing read before it: no unit read ahead, no bytes
    // of the piece held.
    for (const auto& [k, h] : kasus_sebagian()) {
        SCOPED_TRACE(testing::PrintToString(k.isi));
        for (std::size_t i = 1; i <= h.isi.size(); ++i) {
            for (const std::size_t ke : {i, i / 2}) {
                masukan m(k.isi);
                m.masuk.ignore(static_cast<std::streamsize>(i));
                const auto tujuan = ke == i ? m.masuk.tellg() : std::istream::pos_type(h.letak[ke]);
                ASSERT_TRUE(m.masuk.seekg(tujuan)) << "to " << tujuan << " after " << i;
                std::size_t dari = 0;
                while (h.letak[dari] != tujuan) {
                    ++dari;
                }
                ASSERT_EQ(std::string(std::istreambuf_iterator<char>(m.masuk), {}), h.isi.substr(dari))
                    << "to " << tujuan << " after " << i;
            }
        }
    }
}

TEST(masukan_teks, yang_dibaca_dapat_dikembalikan)
{
    // Each byte read can be put back, also the first of a piece or of a
    // character; reading stands where it stood before that byte.
    for (const auto& [k, h] : kasus_sebagian()) {
        SCOPED_TRACE(testing::PrintToString(k.isi));
        for (std::size_t i = 1; i <= h.isi.size(); ++i) {
            masukan m(k.isi);
            m.masuk.ignore(static_cast<std::streamsize>(i));
            ASSERT_TRUE(m.masuk.unget()) << "after " << i;
            ASSERT_EQ(m.masuk.tellg(), h.letak[i - 1]) << "after " << i;
            ASSERT_EQ(std::string(std::istreambuf_iterator<char>(m.masuk), {}), h.isi.substr(i - 1)) << "after " << i;
        }
    }
}

// A terminal's input: each piece as one read gives it, an empty one an end
// of input (Ctrl-D), after which the terminal gives more.
struct masukan_terminal : std::streambuf {
    explicit masukan_terminal(std::vector<std::string> bagian) : potongan(std::move(bagian)) {}
    int_type underflow() override
    {
        if (dibaca == potongan.size()) {
            return traits_type::eof();
        }
        std::string& isi = potongan[dibaca++];
        setg(isi.data(), isi.data(), isi.data() + isi.size());
        return isi.empty() ? traits_type::eof() : traits_type::to_int_type(isi[0]);
    }
    std::vector<std::string> potongan;
    std::size_t dibaca = 0;
};

TEST(masukan_teks, akhir_masukan_tetap)
{
    // Once the end has come, the next read does not wait for more: one
    // Ctrl-D ends the input, also behind a mark, and after text.
    using namespace std::string_literals;
    struct kasus {
        std::vector<std::string> bagian;
        std::string teks;
        std::size_t dibaca;
    };
    const kasus tabel[] = {
        {{"", "7\n"}, "", 1},
        {{"5", "", "\n"}, "5", 2},
        {{" ", "", "7\n"}, " ", 2},
        {{"\xFF\xFE", "", "7\0"s}, "", 2},
        {{"\xFF\xFE"
          "5\0"s,
          "", "7\0"s},
         "5",
         2},
        {{"1\0"
          "2\0"s,
          "", "3\0"s},
         "12",
         2},
    };
    for (const auto& k : tabel) {
        SCOPED_TRACE(testing::PrintToString(k.bagian));
        masukan_terminal terminal(k.bagian);
        masukan_teks teks(terminal);
        std::istream masuk(&teks);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(masuk), {}), k.teks);
        masuk.clear();
        EXPECT_EQ(masuk.get(), std::istream::traits_type::eof());
        EXPECT_EQ(terminal.dibaca, k.dibaca);
    }
    // A seek starts over: the end is the source's again.
    masukan m("5");
    m.masuk.ignore(std::numeric_limits<std::streamsize>::max());
    m.masuk.clear();
    m.masuk.seekg(0);
    EXPECT_EQ(m.masuk.get(), '5');
}

} // namespace
