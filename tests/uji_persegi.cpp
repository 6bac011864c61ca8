/*
 * Checks the perimeter and area computed from a 32-bit side, first over a table with a new object
 * per row, then on one object whose side changes.
 */
#include "persegi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using batas = std::numeric_limits<std::int32_t>;

struct kasus_persegi {
    std::int32_t sisi;
    std::int32_t keliling;
    std::int32_t luas;
};

TEST(persegi, menghitung_keliling_dan_luas)
{
    // 46340 is the largest side whose square fits in 32 signed bits: 46341 squared is 2147488281,
    // and less 2^32 that is -2147479015.
    const kasus_persegi tabel[] = {
        {5, 20, 25},
        {0, 0, 0},
        {1, 4, 1},
        {-3, -12, 9},
        {46340, 185360, 2147395600},
        {-46340, -185360, 2147395600},
        // Past these the results wrap modulo 2^32, never undefined.
        {46341, 185364, -2147479015},
        {65536, 262144, 0},
        {batas::max(), -4, 1},
        {batas::min(), 0, 0},
        {batas::min() + 1, 4, 1},
    };
    for (const auto& k : tabel) {
        // The rows share the same assertions, so the side tells which one failed.
        SCOPED_TRACE(k.sisi);
        persegi kotak;
        kotak.set_sisi(k.sisi);
        EXPECT_EQ(kotak.get_sisi(), k.sisi);
        EXPECT_EQ(kotak.hitung_keliling(), k.keliling);
        EXPECT_EQ(kotak.hitung_luas(), k.luas);
        // Computing again gives the same, and the side is untouched.
        EXPECT_EQ(kotak.hitung_keliling(), k.keliling);
        EXPECT_EQ(kotak.hitung_luas(), k.luas);
        EXPECT_EQ(kotak.get_sisi(), k.sisi);
    }
}

TEST(persegi, menghitung_ulang_dari_sisi_terbaru)
{
    persegi kotak;
    kotak.set_sisi(2);
    EXPECT_EQ(kotak.hitung_luas(), 4);
    EXPECT_EQ(kotak.hitung_keliling(), 8);
    // A result kept from side 2 would show here as 4 or 8 instead of 9 or 12.
    kotak.set_sisi(3);
    EXPECT_EQ(kotak.get_sisi(), 3);
    EXPECT_EQ(kotak.hitung_luas(), 9);
    EXPECT_EQ(kotak.hitung_keliling(), 12);
}

} // namespace
