#pragma once

#include <cstdint>

// One square: its side, and the perimeter and area as last computed.
class persegi {
public:
    void set_sisi(std::int32_t nilai) { sisi = nilai; }
    [[nodiscard]] std::int32_t get_sisi() const { return sisi; }
    std::int32_t hitung_keliling() { return keliling = kali(sisi, 4); }
    std::int32_t hitung_luas() { return luas = kali(sisi, sisi); }

private:
    // Signed overflow is undefined; unsigned arithmetic wraps modulo 2^32,
    // and converting back to a signed type is modular since C++20.
    static std::int32_t kali(std::int32_t a, std::int32_t b)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    }

    std::int32_t sisi     = 0;
    std::int32_t keliling = 0;
    std::int32_t luas     = 0;
};
