// What the console tests share: runs of persegi.exe on a console, typed on
// and read through the console's own interface as a user's keys and eyes
// would, and the console the first run owns, which the tests join.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <windows.h>

extern std::string program;
// A stand-in for cmd.exe that refuses, as cmd turned off by policy does.
extern std::string cmd_menolak;

constexpr DWORD tenggat_ms = 30000;
constexpr DWORD sela_ms    = 10;

const std::string prompt = "Masukkan sisi   : ";
const std::string luas   = "Luas            = 25";
const std::string jeda   = "Press any key"; // Wine's cmd, in English

// A handle, closed when it goes.
struct pegangan {
    HANDLE h   = nullptr;
    pegangan() = default;
    explicit pegangan(HANDLE baru) : h(baru) {}
    pegangan(const pegangan&)            = delete;
    pegangan& operator=(const pegangan&) = delete;
    ~pegangan() { tutup(); }
    void tutup();
};

// One run of the program: its standard output and error into a pipe read
// here; its standard input a pipe written here, or the console's own.
struct jalan {
    PROCESS_INFORMATION info{};
    pegangan masuk;
    pegangan keluar;
    std::string terbaca;

    jalan()                        = default;
    jalan(const jalan&)            = delete;
    jalan& operator=(const jalan&) = delete;
    ~jalan();
    // Reads standard output until it holds `teks`; false at the deadline.
    bool tunggu(std::string_view teks);
    // Reads what standard output holds now; false if it cannot be read.
    bool baca_tersedia();
    void tulis(std::string_view teks) const;
    [[nodiscard]] bool selesai(DWORD tunggu_ms) const;
    [[nodiscard]] DWORD status() const;
};

// Starts the program, or `perintah` if given, with `bendera`
// (CREATE_NO_WINDOW: a console of its own, as a double click gives it, but
// unseen); `konsol` is the console's input to read from, or null for a
// pipe.
void mulai(jalan& j, DWORD bendera, HANDLE konsol, const std::string& perintah = {});

// One key by its virtual-key code and the character it gives (0 for
// none), and its name for a failure's message.
struct tombol {
    const char* nama;
    WORD kode;
    wchar_t karakter;
};

// The console's event of `t` going down (`turun`) or up: alone, a down one
// is what an auto-repeat of a key held gives.
void tulis_tombol(HANDLE konsol, const tombol& t, bool turun);

// Presses and releases `t` on the console.
void tekan(HANDLE konsol, const tombol& t);

// Presses and releases each key of `teks` on the console, as typing or a
// paste does; '\r' is Enter.
void ketik(HANDLE konsol, std::string_view teks);

// Whether the program waits for a key in its pause: what was typed before
// is gone from the console's input, and a Shift pressed now is taken by a
// reader that wants a character, so goes on waiting. Says what it saw if
// not, by the deadline.
testing::AssertionResult menunggu_tombol(const jalan& j, HANDLE konsol);

// A console of its own for the first run of the program, waiting at the
// prompt on a pipe; this process joins it, so the tests can share it with
// another run, type on it and read its title.
class konsol : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    jalan pemilik;
    pegangan masukan;
};
