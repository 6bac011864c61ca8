// persegi.exe on a console, driven through the console's own interface as
// a user's keys and eyes would: the window's title where the console is the
// program's own and where it is shared, and a pause that keys typed or
// pasted before it cannot end. Each console here has no window.
//
// Usage: uji_konsol PERSEGI.EXE [GTEST_OPTION...]

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <windows.h>

namespace {

std::string program;

constexpr DWORD tenggat_ms = 30000;
constexpr DWORD sela_ms    = 10;
constexpr UINT dihentikan  = 99; // the status of a run this test ended
constexpr int muat_judul   = 256;

// A pipe end, closed when it goes.
struct pegangan {
    HANDLE h   = nullptr;
    pegangan() = default;
    explicit pegangan(HANDLE baru) : h(baru) {}
    pegangan(const pegangan&)            = delete;
    pegangan& operator=(const pegangan&) = delete;
    ~pegangan() { tutup(); }
    void tutup()
    {
        if (h != nullptr) {
            CloseHandle(h);
            h = nullptr;
        }
    }
};

// One run of the program: its standard output and error into a pipe read
// here; its standard input a pipe written here, or the console's own.
struct jalan {
    PROCESS_INFORMATION info{};
    pegangan masuk;
    pegangan keluar;
    std::string terbaca;

    ~jalan()
    {
        masuk.tutup();
        if (info.hProcess != nullptr) {
            if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(info.hProcess, dihentikan);
            }
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
    }

    // Reads standard output until it holds `teks`; false at the deadline.
    // Not to its end: Wine's console host holds the pipe open too.
    bool tunggu(std::string_view teks)
    {
        const ULONGLONG batas = GetTickCount64() + tenggat_ms;
        while (terbaca.find(teks) == std::string::npos) {
            DWORD ada = 0;
            if (PeekNamedPipe(keluar.h, nullptr, 0, nullptr, &ada, nullptr) == FALSE || GetTickCount64() > batas) {
                return false;
            }
            if (ada == 0) {
                Sleep(sela_ms);
                continue;
            }
            std::string potongan(ada, '\0');
            DWORD dibaca = 0;
            ReadFile(keluar.h, potongan.data(), ada, &dibaca, nullptr);
            terbaca.append(potongan, 0, dibaca);
        }
        return true;
    }

    void tulis(std::string_view teks) const
    {
        DWORD tertulis = 0;
        WriteFile(masuk.h, teks.data(), static_cast<DWORD>(teks.size()), &tertulis, nullptr);
    }

    [[nodiscard]] bool selesai(DWORD tunggu_ms) const { return WaitForSingleObject(info.hProcess, tunggu_ms) == WAIT_OBJECT_0; }

    [[nodiscard]] DWORD status() const
    {
        DWORD kode = 0;
        GetExitCodeProcess(info.hProcess, &kode);
        return kode;
    }
};

// Starts the program with `bendera` (CREATE_NO_WINDOW: a console of its
// own, as a double click gives it, but unseen); `konsol` is the console's
// input to read from, or null for a pipe.
void mulai(jalan& j, DWORD bendera, HANDLE konsol)
{
    SECURITY_ATTRIBUTES warisan{sizeof warisan, nullptr, TRUE};
    HANDLE baca_keluar  = nullptr;
    HANDLE tulis_keluar = nullptr;
    ASSERT_TRUE(CreatePipe(&baca_keluar, &tulis_keluar, &warisan, 0));
    j.keluar.h = baca_keluar;
    pegangan ujung_keluar(tulis_keluar);
    SetHandleInformation(baca_keluar, HANDLE_FLAG_INHERIT, 0);
    pegangan ujung_masuk;
    if (konsol == nullptr) {
        HANDLE baca_masuk  = nullptr;
        HANDLE tulis_masuk = nullptr;
        ASSERT_TRUE(CreatePipe(&baca_masuk, &tulis_masuk, &warisan, 0));
        j.masuk.h     = tulis_masuk;
        ujung_masuk.h = baca_masuk;
        SetHandleInformation(tulis_masuk, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOA awal{};
    awal.cb              = sizeof awal;
    awal.dwFlags         = STARTF_USESTDHANDLES;
    awal.hStdInput       = konsol != nullptr ? konsol : ujung_masuk.h;
    awal.hStdOutput      = tulis_keluar;
    awal.hStdError       = tulis_keluar;
    std::string perintah = "\"" + program + "\"";
    ASSERT_TRUE(CreateProcessA(nullptr, perintah.data(), nullptr, nullptr, TRUE, bendera, nullptr, nullptr, &awal, &j.info))
        << program << ": error " << GetLastError();
}

std::string judul()
{
    std::array<char, muat_judul> isi{};
    GetConsoleTitleA(isi.data(), muat_judul);
    return isi.data();
}

// Presses and releases each key of `teks` on the console, as typing or a
// paste does; '\r' is Enter.
void ketik(HANDLE konsol, std::string_view teks)
{
    constexpr WORD kode_tombol = 0xFF; // VkKeyScan's low byte; the high one is Shift and the like
    for (const char c : teks) {
        std::array<INPUT_RECORD, 2> tombol{};
        for (INPUT_RECORD& r : tombol) {
            KEY_EVENT_RECORD& k = r.Event.KeyEvent;
            r.EventType         = KEY_EVENT;
            k.bKeyDown          = &r == tombol.data() ? TRUE : FALSE;
            k.wRepeatCount      = 1;
            k.wVirtualKeyCode   = c == '\r' ? VK_RETURN : static_cast<WORD>(VkKeyScanA(c) & kode_tombol);
            k.uChar.UnicodeChar = static_cast<WCHAR>(c);
        }
        DWORD ditulis = 0;
        ASSERT_TRUE(WriteConsoleInputW(konsol, tombol.data(), static_cast<DWORD>(tombol.size()), &ditulis));
    }
}

const std::string prompt = "Masukkan sisi   : ";
const std::string luas   = "Luas            = 25";
const std::string jeda   = "Press any key"; // Wine's cmd, in English

// A console of its own for the first run of the program, waiting at the
// prompt on a pipe; this process joins it, so the tests can share it with
// another run, type on it and read its title.
class konsol : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(mulai(pemilik, CREATE_NO_WINDOW, nullptr));
        // The title is set before the prompt shows, if at all.
        ASSERT_TRUE(pemilik.tunggu(prompt)) << pemilik.terbaca;
        FreeConsole();
        ASSERT_TRUE(AttachConsole(pemilik.info.dwProcessId)) << GetLastError();
        SECURITY_ATTRIBUTES warisan{sizeof warisan, nullptr, TRUE};
        masukan.h =
            CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &warisan, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(masukan.h, INVALID_HANDLE_VALUE);
    }

    void TearDown() override
    {
        pemilik.tulis("5\n");
        pemilik.masuk.tutup();
        EXPECT_TRUE(pemilik.selesai(tenggat_ms)) << pemilik.terbaca;
        EXPECT_TRUE(pemilik.tunggu(luas)) << pemilik.terbaca;
        masukan.tutup();
        FreeConsole();
    }

    jalan pemilik;
    pegangan masukan;
};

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
    DWORD menunggu = 1;
    ASSERT_TRUE(GetNumberOfConsoleInputEvents(masukan.h, &menunggu));
    EXPECT_EQ(menunggu, 0U) << "keys left for the pause";
    EXPECT_FALSE(kedua.selesai(0)) << kedua.terbaca;
    // A key pressed now ends it.
    ASSERT_NO_FATAL_FAILURE(ketik(masukan.h, "x"));
    ASSERT_TRUE(kedua.selesai(tenggat_ms)) << kedua.terbaca;
    EXPECT_EQ(kedua.status(), 0U);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: uji_konsol PERSEGI.EXE [GTEST_OPTION...]\n";
        return 2;
    }
    program = argv[1];
    return RUN_ALL_TESTS();
}
