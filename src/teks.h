#pragma once

#include <string_view>

// Every text the user sees. The prompt and the labels are 18 characters
// wide so the typed number and the three values share one column. Every
// line stays under 80 characters: a full line on an 80-column console
// wraps the cursor and leaves a blank line behind it.
namespace teks {
inline constexpr std::string_view minta_sisi     = "Masukkan sisi   : ";
inline constexpr std::string_view label_sisi     = "Sisi            = ";
inline constexpr std::string_view label_keliling = "Keliling        = ";
inline constexpr std::string_view label_luas     = "Luas            = ";

inline constexpr std::string_view pesan_kosong      = "Masukan kosong: tidak ada sisi yang terbaca.";
inline constexpr std::string_view pesan_tidak_valid = "Masukan tidak valid: sisi harus berupa bilangan bulat, misalnya 12, bukan 12,5.";
inline constexpr std::string_view pesan_rentang     = "Sisi di luar rentang: sisi harus antara -46340 dan 46340.";
inline constexpr std::string_view pesan_gagal_baca  = "Gagal membaca masukan: ";
inline constexpr std::string_view pesan_gagal_tulis = "Gagal menulis keluaran: ";

inline constexpr std::string_view jeda = "Tekan sembarang tombol untuk melanjutkan . . . ";

// The console window's title on Windows, where the window is the program's own.
inline constexpr std::string_view judul = "persegi";
} // namespace teks
