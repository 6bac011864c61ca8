// The pause on a console: every kind of key ends it, a key held down since
// before its text does not, and whatever happens around cmd: a key typed
// while it starts, COMSPEC naming nothing, the user's AutoRun, cmd turned
// off by policy or refusing. Each case waits for the program's own state,
// never a time.

#include "konsol_bantu.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

const std::string jeda_sendiri = "Tekan sembarang tombol untuk melanjutkan . . . ";
constexpr DWORD langkah_ms     = 10;
constexpr DWORD akhir_ms       = 200;
constexpr int coba             = 5;
// winerror.h's ERROR_SUCCESS, whose literal clang-tidy would flag here.
constexpr LSTATUS berhasil = 0;

// Where a value of the user's registry is: its key and its name.
struct letak_registri {
    const wchar_t* kunci;
    const wchar_t* nama;
};

const tombol huruf{"x", 'X', L'x'};
const tombol enter{"Enter", VK_RETURN, L'\r'};
const tombol kiri{"Left", VK_LEFT, 0};

// Every kind of key a keyboard has that gives no character, and three that
// give one.
std::vector<tombol> tombol_semua()
{
    std::vector<tombol> semua{{"Page Up", VK_PRIOR, 0},
                              {"Page Down", VK_NEXT, 0},
                              {"End", VK_END, 0},
                              {"Home", VK_HOME, 0},
                              {"Left", VK_LEFT, 0},
                              {"Up", VK_UP, 0},
                              {"Right", VK_RIGHT, 0},
                              {"Down", VK_DOWN, 0},
                              {"Insert", VK_INSERT, 0},
                              {"Delete", VK_DELETE, 0},
                              {"Esc", VK_ESCAPE, L'\x1b'},
                              huruf,
                              enter};
    static const std::array<const char*, 12> f{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    for (std::size_t i = 0; i < f.size(); ++i) {
        semua.push_back({f[i], static_cast<WORD>(VK_F1 + i), 0});
    }
    return semua;
}

// The keys that alone end nothing.
const std::array<tombol, 7> pengubah{{{"Shift", VK_SHIFT, 0},
                                      {"Ctrl", VK_CONTROL, 0},
                                      {"Alt", VK_MENU, 0},
                                      {"Caps Lock", VK_CAPITAL, 0},
                                      {"Num Lock", VK_NUMLOCK, 0},
                                      {"left Windows", VK_LWIN, 0},
                                      {"right Windows", VK_RWIN, 0}}};

// The keyboard's state of `kode`, as the pause reads it: down now, and
// down since the last look, by a press or an auto-repeat.
constexpr USHORT turun_kini     = 0x8000U;
constexpr USHORT turun_terakhir = 1U;

bool keadaan(WORD kode, USHORT bit)
{
    return (static_cast<USHORT>(GetAsyncKeyState(kode)) & bit) != 0;
}

// A key down in the keyboard's own state, as a finger holds it, until let
// go, at the latest when this goes: only the keyboard's state knows, as
// the console writes an auto-repeat as it writes a press.
class tombol_ditekan {
public:
    explicit tombol_ditekan(WORD kode_baru) : kode(kode_baru) { kirim(0); }
    tombol_ditekan(const tombol_ditekan&)            = delete;
    tombol_ditekan& operator=(const tombol_ditekan&) = delete;
    ~tombol_ditekan() { lepas(); }
    void lepas()
    {
        if (turun) {
            kirim(KEYEVENTF_KEYUP);
            turun = false;
        }
    }
    [[nodiscard]] bool terlihat() const { return keadaan(kode, turun_kini); }

private:
    void kirim(DWORD bendera) const
    {
        INPUT masukan{};
        masukan.type       = INPUT_KEYBOARD;
        masukan.ki.wVk     = kode;
        masukan.ki.dwFlags = bendera;
        EXPECT_EQ(SendInput(1, &masukan, sizeof masukan), 1U) << "SendInput: error " << GetLastError();
    }
    WORD kode;
    bool turun = true;
};

// A value of the user's registry for one test, removed after it.
class nilai_registri {
public:
    nilai_registri(letak_registri letak_baru, DWORD jenis, const void* isi, DWORD ukuran) : letak(letak_baru)
    {
        EXPECT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, letak.kunci, letak.nama, jenis, isi, ukuran), berhasil);
    }
    nilai_registri(const nilai_registri&)            = delete;
    nilai_registri& operator=(const nilai_registri&) = delete;
    ~nilai_registri() { RegDeleteKeyValueW(HKEY_CURRENT_USER, letak.kunci, letak.nama); }

private:
    letak_registri letak;
};

// The side typed on the console of a run that reads it, then the pause's
// text `teks` and a wait for a key.
void sampai_jeda(jalan& j, HANDLE masukan, std::string_view teks)
{
    ASSERT_TRUE(j.tunggu(prompt)) << j.terbaca;
    ASSERT_NO_FATAL_FAILURE(ketik(masukan, "5\r"));
    ASSERT_TRUE(j.tunggu(teks)) << j.terbaca;
    EXPECT_NE(j.terbaca.find(luas), std::string::npos) << j.terbaca;
    ASSERT_TRUE(menunggu_tombol(j, masukan));
}

// `akhir` pressed in the pause ends it, status 0.
void diakhiri_oleh(jalan& j, HANDLE masukan, const tombol& akhir)
{
    ASSERT_NO_FATAL_FAILURE(tekan(masukan, akhir));
    ASSERT_TRUE(j.selesai(tenggat_ms)) << akhir.nama << " did not end the pause; its output: " << j.terbaca;
    EXPECT_EQ(j.status(), 0U);
}

void jeda_ditunggu(jalan& j, HANDLE masukan, std::string_view teks)
{
    ASSERT_NO_FATAL_FAILURE(sampai_jeda(j, masukan, teks));
    ASSERT_NO_FATAL_FAILURE(diakhiri_oleh(j, masukan, huruf));
}

std::string cmd_sistem()
{
    std::array<char, MAX_PATH> folder{};
    const UINT panjang = GetSystemDirectoryA(folder.data(), MAX_PATH);
    return std::string(folder.data(), panjang) + "\\cmd.exe";
}

// The system's cmd with `argumen`, as a command line (appended: GCC 12
// warns of a string joined with +).
std::string baris_cmd(std::string_view argumen)
{
    std::string baris = "\"";
    baris.append(cmd_sistem()).append("\" ").append(argumen);
    return baris;
}

// What `perintah` writes, run to its end.
std::string keluaran(const std::string& perintah)
{
    jalan j;
    mulai(j, 0, nullptr, perintah);
    j.masuk.tutup();
    EXPECT_TRUE(j.selesai(tenggat_ms)) << perintah;
    // Until the pipe, whose other end is gone, is empty.
    std::size_t sebelum = 0;
    do {
        sebelum = j.terbaca.size();
    } while (j.baca_tersedia() && j.terbaca.size() > sebelum);
    return j.terbaca;
}

// The system's cmd.exe replaced by `pengganti` for one test, put back
// after it (or, after a run that died, before it). Wine runs that file
// instead of its own cmd only while its DllOverrides say so.
class cmd_diganti {
public:
    explicit cmd_diganti(const std::string& pengganti)
    {
        kembalikan();
        diganti = MoveFileExA(cmd.c_str(), asli.c_str(), 0) != FALSE;
        if (diganti && CopyFileA(pengganti.c_str(), cmd.c_str(), FALSE) == FALSE) {
            kembalikan();
        }
    }
    cmd_diganti(const cmd_diganti&)            = delete;
    cmd_diganti& operator=(const cmd_diganti&) = delete;
    ~cmd_diganti() { kembalikan(); }
    [[nodiscard]] bool berhasil() const { return diganti; }

private:
    void kembalikan()
    {
        if (GetFileAttributesA(asli.c_str()) != INVALID_FILE_ATTRIBUTES) {
            EXPECT_TRUE(MoveFileExA(asli.c_str(), cmd.c_str(), MOVEFILE_REPLACE_EXISTING)) << asli << ": error " << GetLastError();
        }
        diganti = false;
    }
    std::string cmd  = cmd_sistem();
    std::string asli = cmd + ".persegi-asli";
    bool diganti     = false;
    const nilai_registri milik_sendiri{{L"Software\\Wine\\DllOverrides", L"cmd.exe"}, REG_SZ, L"native", sizeof L"native"};
};

DWORD mode_konsol(HANDLE masukan)
{
    DWORD mode = 0;
    EXPECT_TRUE(GetConsoleMode(masukan, &mode));
    return mode;
}

TEST_F(konsol, enter_kedua_tidak_mengakhiri_jeda)
{
    for (DWORD tunda = 0; tunda <= akhir_ms; tunda += langkah_ms) {
        SCOPED_TRACE(testing::Message() << "a second Enter " << tunda << " ms after the side's");
        bool sebelum = false; // the key came before the pause's flush, as the console's mode shows
        for (int i = 0; i < coba && !sebelum; ++i) {
            jalan kedua;
            ASSERT_NO_FATAL_FAILURE(mulai(kedua, 0, masukan.h));
            ASSERT_TRUE(kedua.tunggu(prompt)) << kedua.terbaca;
            ASSERT_NO_FATAL_FAILURE(ketik(masukan.h, "5\r"));
            Sleep(tunda);
            // The pause turns line input off just before it drops what
            // came: on before and after the key, the key came before that.
            const DWORD mode_sebelum = mode_konsol(masukan.h);
            ASSERT_NO_FATAL_FAILURE(ketik(masukan.h, "\r"));
            sebelum = mode_sebelum != 0 && mode_konsol(masukan.h) != 0;
            if (sebelum) {
                ASSERT_TRUE(menunggu_tombol(kedua, masukan.h)) << "the second Enter ended the pause";
                EXPECT_TRUE(kedua.tunggu(luas)) << kedua.terbaca;
            }
            ASSERT_NO_FATAL_FAILURE(ketik(masukan.h, "x"));
            ASSERT_TRUE(kedua.selesai(tenggat_ms)) << kedua.terbaca;
            EXPECT_EQ(kedua.status(), 0U);
        }
        EXPECT_TRUE(sebelum) << "in " << coba << " tries the pause was waiting before the key was sent";
    }
}

TEST_F(konsol, jeda_dengan_comspec_tanpa_program)
{
    // cmd is the system's own, whatever COMSPEC says.
    SetEnvironmentVariableA("COMSPEC", "C:\\tidak-ada\\cmd.exe");
    jalan kedua;
    mulai(kedua, 0, masukan.h);
    SetEnvironmentVariableA("COMSPEC", nullptr);
    ASSERT_NE(kedua.info.hProcess, nullptr);
    jeda_ditunggu(kedua, masukan.h, jeda);
}

TEST_F(konsol, setiap_tombol_mengakhiri_jeda)
{
    for (const tombol& t : tombol_semua()) {
        SCOPED_TRACE(t.nama);
        jalan kedua;
        ASSERT_NO_FATAL_FAILURE(mulai(kedua, 0, masukan.h));
        ASSERT_NO_FATAL_FAILURE(sampai_jeda(kedua, masukan.h, jeda));
        ASSERT_NO_FATAL_FAILURE(diakhiri_oleh(kedua, masukan.h, t));
    }
}

TEST_F(konsol, pengubah_saja_tidak_mengakhiri_jeda)
{
    jalan kedua;
    ASSERT_NO_FATAL_FAILURE(mulai(kedua, 0, masukan.h));
    ASSERT_NO_FATAL_FAILURE(sampai_jeda(kedua, masukan.h, jeda));
    for (const tombol& t : pengubah) {
        ASSERT_NO_FATAL_FAILURE(tekan(masukan.h, t));
        ASSERT_TRUE(menunggu_tombol(kedua, masukan.h)) << t.nama << " alone ended the pause";
    }
    ASSERT_NO_FATAL_FAILURE(diakhiri_oleh(kedua, masukan.h, huruf));
}

TEST_F(konsol, tombol_ditahan_sejak_sebelum_teks_tidak_mengakhiri_jeda)
{
    constexpr int ulangan = 3;
    for (const tombol& t : {enter, huruf, kiri}) {
        for (const bool dilepas : {true, false}) {
            const tombol& akhir = dilepas ? t : t.kode == huruf.kode ? enter : huruf;
            SCOPED_TRACE(testing::Message() << t.nama << " held, then " << (dilepas ? "let go and pressed again," : "") << " ended by "
                                            << akhir.nama);
            jalan kedua;
            ASSERT_NO_FATAL_FAILURE(mulai(kedua, 0, masukan.h));
            ASSERT_TRUE(kedua.tunggu(prompt)) << kedua.terbaca;
            // Down since before the side's line ends, in the keyboard's
            // state and on the console.
            tombol_ditekan ditahan(t.kode);
            ASSERT_TRUE(ditahan.terlihat()) << "SendInput left the keyboard's state as it was";
            ASSERT_NO_FATAL_FAILURE(ketik(masukan.h, "5\r"));
            ASSERT_NO_FATAL_FAILURE(tulis_tombol(masukan.h, t, true));
            ASSERT_TRUE(kedua.tunggu(jeda)) << kedua.terbaca;
            ASSERT_TRUE(menunggu_tombol(kedua, masukan.h));
            for (int i = 0; i < ulangan; ++i) {
                ASSERT_NO_FATAL_FAILURE(tulis_tombol(masukan.h, t, true));
            }
            ASSERT_TRUE(menunggu_tombol(kedua, masukan.h)) << "an auto-repeat of " << t.nama << " ended the pause";
            if (dilepas) {
                ditahan.lepas();
                ASSERT_NO_FATAL_FAILURE(tulis_tombol(masukan.h, t, false));
                ASSERT_TRUE(menunggu_tombol(kedua, masukan.h)) << t.nama << " let go ended the pause";
            }
            ASSERT_NO_FATAL_FAILURE(diakhiri_oleh(kedua, masukan.h, akhir));
        }
    }
}

TEST_F(konsol, jeda_tanpa_autorun)
{
    const std::wstring perintah = L"echo AUTORUN-JALAN";
    const nilai_registri autorun({L"Software\\Microsoft\\Command Processor", L"AutoRun"}, REG_SZ, perintah.c_str(),
                                 static_cast<DWORD>((perintah.size() + 1) * sizeof(wchar_t)));
    // Without /d the same cmd runs the AutoRun: where it does not, the
    // pause's leaving it out proves nothing.
    const std::string kontrol = keluaran(baris_cmd("/c rem"));
    jalan kedua;
    ASSERT_NO_FATAL_FAILURE(mulai(kedua, 0, masukan.h));
    jeda_ditunggu(kedua, masukan.h, jeda);
    if (kontrol.find("AUTORUN-JALAN") == std::string::npos) {
        GTEST_SKIP() << "this cmd runs no AutoRun even without /d (Wine's does not); it wrote: " << kontrol;
    }
    EXPECT_EQ(kedua.terbaca.find("AUTORUN-JALAN"), std::string::npos) << kedua.terbaca;
}

TEST_F(konsol, jeda_sendiri_bila_cmd_menolak)
{
    const cmd_diganti diganti(cmd_menolak);
    if (!diganti.berhasil()) {
        GTEST_SKIP() << "the system's cmd.exe cannot be replaced here";
    }
    // The stand-in runs in cmd's place, or this proves nothing.
    const std::string kontrol = keluaran(baris_cmd("/d /c pause"));
    ASSERT_NE(kontrol.find("disabled by your administrator"), std::string::npos) << "cmd, not its stand-in, wrote: " << kontrol;
    jalan kedua;
    ASSERT_NO_FATAL_FAILURE(mulai(kedua, 0, masukan.h));
    jeda_ditunggu(kedua, masukan.h, jeda_sendiri);
    EXPECT_EQ(kedua.terbaca.find("administrator"), std::string::npos) << kedua.terbaca;
}

TEST_F(konsol, jeda_sendiri_bila_cmd_dimatikan)
{
    const DWORD dimatikan = 1;
    const nilai_registri kebijakan({L"Software\\Policies\\Microsoft\\Windows\\System", L"DisableCMD"}, REG_DWORD, &dimatikan,
                                   sizeof dimatikan);
    {
        jalan kedua;
        ASSERT_NO_FATAL_FAILURE(mulai(kedua, 0, masukan.h));
        jeda_ditunggu(kedua, masukan.h, jeda_sendiri);
        EXPECT_EQ(kedua.terbaca.find(jeda), std::string::npos) << kedua.terbaca;
    }
    // From a pipe too, the text is the program's own.
    jalan ketiga;
    ASSERT_NO_FATAL_FAILURE(mulai(ketiga, 0, nullptr));
    ketiga.tulis("5\n");
    ketiga.masuk.tutup();
    ASSERT_TRUE(ketiga.tunggu(jeda_sendiri)) << ketiga.terbaca;
    ASSERT_TRUE(ketiga.selesai(tenggat_ms)) << ketiga.terbaca;
    EXPECT_EQ(ketiga.status(), 0U);
}

// Waits until `syarat` holds; false at the deadline.
template <typename F> bool sampai(F syarat)
{
    const ULONGLONG batas = GetTickCount64() + tenggat_ms;
    while (!syarat()) {
        if (GetTickCount64() > batas) {
            return false;
        }
        Sleep(sela_ms);
    }
    return true;
}

// Real keys: a console with a window on an X display of the test's own,
// typed on by xdotool as a keyboard is, whose auto-repeats are the X
// server's. Each wait is for a state: the keyboard's, seen here as the
// program sees it, the console's, or the run's.
class konsol_nyata : public testing::Test {
protected:
    void SetUp() override
    {
        const char* layar = std::getenv("DISPLAY");
        const char* alat  = std::getenv("PERSEGI_XDOTOOL");
        if (layar == nullptr || *layar == '\0' || alat == nullptr || *alat == '\0') {
            GTEST_SKIP() << "no X display of the test's own and xdotool (Debian: xvfb xauth xdotool)";
        }
        // Its Unix path as Wine's drive Z: has it.
        xdotool = std::string("Z:") + alat;
        std::replace(xdotool.begin(), xdotool.end(), '/', '\\');
        const std::string judul = "persegi-uji-" + std::to_string(GetCurrentProcessId());
        // A desktop of its own, which Wine starts from here, on this
        // display: the default one may have been started by another
        // program of the server without a display (wineboot, a test), and
        // lives as long as any program uses it, its windows with no
        // driver to show them. The console and the runs started from this
        // thread are on this one, and share its keyboard's state.
        asal    = GetThreadDesktop(GetCurrentThreadId());
        sendiri = CreateDesktopA(judul.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        ASSERT_NE(sendiri, nullptr) << "CreateDesktop: error " << GetLastError();
        ASSERT_TRUE(SetThreadDesktop(sendiri)) << "SetThreadDesktop: error " << GetLastError();
        FreeConsole();
        ASSERT_TRUE(AllocConsole()) << GetLastError();
        ASSERT_TRUE(SetConsoleTitleA(judul.c_str())) << "the console has no window: error " << GetLastError();
        SECURITY_ATTRIBUTES warisan{sizeof warisan, nullptr, TRUE};
        masukan.h =
            CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &warisan, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(masukan.h, INVALID_HANDLE_VALUE);
        ASSERT_NO_FATAL_FAILURE(jalankan("search --sync --name " + judul + " windowfocus --sync"));
        ASSERT_TRUE(sampai([] { return GetForegroundWindow() == GetConsoleWindow(); })) << "the console's window has no focus";
    }
    void TearDown() override
    {
        masukan.tutup();
        FreeConsole();
        if (sendiri != nullptr) {
            EXPECT_TRUE(SetThreadDesktop(asal)) << "SetThreadDesktop: error " << GetLastError();
            CloseDesktop(sendiri);
        }
    }

    // Starts xdotool; Wine gives no handle to wait on for a Unix program,
    // so the caller waits for what it does.
    void jalankan(const std::string& argumen) const
    {
        std::string baris = "xdotool " + argumen;
        STARTUPINFOA awal{};
        awal.cb = sizeof awal;
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(CreateProcessA(xdotool.c_str(), baris.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &awal, &info))
            << xdotool << ": error " << GetLastError();
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }

    std::string xdotool;
    pegangan masukan;
    HDESK asal    = nullptr;
    HDESK sendiri = nullptr;
};

TEST_F(konsol_nyata, enter_ditahan_tidak_mengakhiri_jeda_sampai_dilepas)
{
    constexpr int ulangan = 5;
    jalan j;
    ASSERT_NO_FATAL_FAILURE(mulai(j, 0, masukan.h));
    ASSERT_TRUE(j.tunggu(prompt)) << j.terbaca;
    // The side, its Enter held through the answer.
    ASSERT_NO_FATAL_FAILURE(jalankan("key 5 keydown Return"));
    ASSERT_TRUE(j.tunggu(jeda)) << j.terbaca;
    ASSERT_TRUE(menunggu_tombol(j, masukan.h));
    ASSERT_TRUE(keadaan(VK_RETURN, turun_kini)) << "Enter is not held";
    static_cast<void>(keadaan(VK_RETURN, turun_terakhir));
    for (int i = 0; i < ulangan; ++i) {
        ASSERT_TRUE(sampai([] { return keadaan(VK_RETURN, turun_terakhir); })) << "the X server repeats no key";
        ASSERT_TRUE(menunggu_tombol(j, masukan.h)) << "auto-repeat " << i + 1 << " of the held Enter ended the pause";
    }
    ASSERT_NO_FATAL_FAILURE(jalankan("keyup Return"));
    ASSERT_TRUE(sampai([] { return !keadaan(VK_RETURN, turun_kini); })) << "Enter is not let go";
    ASSERT_TRUE(menunggu_tombol(j, masukan.h)) << "Enter let go ended the pause";
    ASSERT_NO_FATAL_FAILURE(jalankan("key Return"));
    ASSERT_TRUE(j.selesai(tenggat_ms)) << "Enter pressed again did not end the pause; " << j.terbaca;
    EXPECT_EQ(j.status(), 0U);
    // Let go before the display goes, or Wine keeps it down for the tests
    // that follow.
    EXPECT_TRUE(sampai([] { return !keadaan(VK_RETURN, turun_kini); })) << "Enter is not let go";
}

} // namespace
