// The pause on a console whatever happens around cmd: a key typed while
// it starts, COMSPEC naming nothing, the user's AutoRun, cmd turned off
// by policy. Each case waits for the program's own state, never a time.

#include "konsol_bantu.h"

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

// The side typed on the console of a run that reads it, then the pause:
// its text `teks`, a wait that a key ends, status 0.
void jeda_ditunggu(jalan& j, HANDLE masukan, std::string_view teks)
{
    ASSERT_TRUE(j.tunggu(prompt)) << j.terbaca;
    ASSERT_NO_FATAL_FAILURE(ketik(masukan, "5\r"));
    ASSERT_TRUE(j.tunggu(teks)) << j.terbaca;
    EXPECT_NE(j.terbaca.find(luas), std::string::npos) << j.terbaca;
    ASSERT_TRUE(menunggu_tombol(j, masukan));
    ASSERT_NO_FATAL_FAILURE(ketik(masukan, "x"));
    ASSERT_TRUE(j.selesai(tenggat_ms)) << j.terbaca;
    EXPECT_EQ(j.status(), 0U);
}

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

TEST_F(konsol, jeda_tanpa_autorun)
{
    const std::wstring perintah = L"echo AUTORUN-JALAN";
    const nilai_registri autorun({L"Software\\Microsoft\\Command Processor", L"AutoRun"}, REG_SZ, perintah.c_str(),
                                 static_cast<DWORD>((perintah.size() + 1) * sizeof(wchar_t)));
    jalan kedua;
    ASSERT_NO_FATAL_FAILURE(mulai(kedua, 0, masukan.h));
    jeda_ditunggu(kedua, masukan.h, jeda);
    EXPECT_EQ(kedua.terbaca.find("AUTORUN-JALAN"), std::string::npos) << kedua.terbaca;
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

} // namespace
