#include "cmd_windows.h"

#include <array>
#include <windows.h>

namespace {

// PAUSE reading end of input ends at once; a cmd that has not ended by
// then is given up on.
constexpr DWORD tenggat_teks_ms = 10000;
constexpr DWORD muat_teks       = 4096;

// Group policy's switch that turns cmd off for the user: cmd would then
// show its refusal, not PAUSE.
bool cmd_dimatikan()
{
    DWORD nilai  = 0;
    DWORD ukuran = sizeof nilai;
    return RegGetValueW(HKEY_CURRENT_USER, L"Software\\Policies\\Microsoft\\Windows\\System", L"DisableCMD", RRF_RT_REG_DWORD, nullptr,
                        &nilai, &ukuran) == ERROR_SUCCESS &&
           nilai != 0;
}

// Starts `cmd /d /c pause`, with the handles `awal` names or, without
// them, ours.
bool mulai_pause(STARTUPINFOW& awal, PROCESS_INFORMATION& info)
{
    std::array<wchar_t, MAX_PATH> isi{};
    const UINT panjang = GetSystemDirectoryW(isi.data(), MAX_PATH);
    if (panjang == 0 || panjang >= MAX_PATH || cmd_dimatikan()) {
        return false;
    }
    const std::wstring folder(isi.data(), panjang);
    const std::wstring cmd = folder + L"\\cmd.exe";
    std::wstring baris     = L"cmd.exe /d /c pause";
    // Started in the system folder: in a network folder cmd first warns
    // that it cannot stay there.
    return CreateProcessW(cmd.c_str(), baris.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &awal, &info) != FALSE;
}

} // namespace

std::optional<std::string> teks_pause_cmd()
{
    SECURITY_ATTRIBUTES warisan{sizeof warisan, nullptr, TRUE};
    HANDLE baca  = nullptr;
    HANDLE tulis = nullptr;
    if (CreatePipe(&baca, &tulis, &warisan, muat_teks) == FALSE) {
        return std::nullopt;
    }
    static_cast<void>(SetHandleInformation(baca, HANDLE_FLAG_INHERIT, 0));
    HANDLE kosong =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &warisan, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW awal{};
    awal.cb         = sizeof awal;
    awal.dwFlags    = STARTF_USESTDHANDLES;
    awal.hStdInput  = kosong;
    awal.hStdOutput = tulis;
    awal.hStdError  = kosong;
    PROCESS_INFORMATION info{};
    const bool mulai = kosong != INVALID_HANDLE_VALUE && mulai_pause(awal, info);
    CloseHandle(tulis);
    if (kosong != INVALID_HANDLE_VALUE) {
        CloseHandle(kosong);
    }
    std::string teks;
    DWORD kode = 1;
    if (mulai) {
        if (WaitForSingleObject(info.hProcess, tenggat_teks_ms) != WAIT_OBJECT_0) {
            static_cast<void>(TerminateProcess(info.hProcess, 1));
            static_cast<void>(WaitForSingleObject(info.hProcess, INFINITE));
        }
        static_cast<void>(GetExitCodeProcess(info.hProcess, &kode));
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
        // All of it is in the pipe by now, and cmd's end closed it.
        std::array<char, muat_teks> potongan{};
        DWORD dibaca = 0;
        while (teks.size() < muat_teks && ReadFile(baca, potongan.data(), muat_teks, &dibaca, nullptr) != FALSE && dibaca > 0) {
            teks.append(potongan.data(), dibaca);
        }
    }
    CloseHandle(baca);
    while (!teks.empty() && (teks.back() == '\n' || teks.back() == '\r')) {
        teks.pop_back();
    }
    if (kode != 0 || teks.empty()) {
        return std::nullopt;
    }
    return teks;
}

bool pause_cmd()
{
    STARTUPINFOW awal{};
    awal.cb = sizeof awal;
    PROCESS_INFORMATION info{};
    if (!mulai_pause(awal, info)) {
        return false;
    }
    // PAUSE reads the rest of standard input itself; its result changes
    // nothing we would do.
    static_cast<void>(WaitForSingleObject(info.hProcess, INFINITE));
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return true;
}
