/*
 * Runs a program as a child process and drives it from a test, through pipes or through a real
 * console's input queue. mulai starts a run and fills its jalan, whose output gathers in terbaca
 * as tunggu polls the pipe. The konsol fixture keeps one run waiting at its prompt so that its
 * windowless console stays alive, and attaches the test to that console. Key events are then
 * written there, and menunggu_tombol tells from the queue's emptying whether someone reads them.
 * The waits here poll against tenggat_ms, so a stuck run fails a test and does not hang it.
 */
#include "konsol_bantu.h"

#include <array>

std::string program;
std::string cmd_menolak;

namespace {

constexpr UINT dihentikan = 99; // the status of a run this test ended

DWORD tersisa(HANDLE konsol)
{
    DWORD ada = 0;
    GetNumberOfConsoleInputEvents(konsol, &ada);
    return ada;
}

// Waits until the console's input is empty while the run goes on; false
// if it ended first, or at the deadline.
bool kosong_selagi_jalan(const jalan& j, HANDLE konsol)
{
    const ULONGLONG batas = GetTickCount64() + tenggat_ms;
    while (tersisa(konsol) != 0) {
        if (j.selesai(0) || GetTickCount64() > batas) {
            return false;
        }
        Sleep(sela_ms);
    }
    // The run may have ended just after the queue emptied, so an empty queue alone is not enough.
    return !j.selesai(0);
}

// The status is asked only once the run has ended: for a live process Windows gives STILL_ACTIVE
// (259), which reads like an exit code. The output shown is what earlier calls of tunggu read;
// nothing more is fetched here.
testing::AssertionResult gagal(const jalan& j, HANDLE konsol, std::string_view apa)
{
    auto hasil = testing::AssertionFailure() << apa << ": ";
    if (j.selesai(0)) {
        hasil << "the run ended, status " << j.status();
    } else {
        hasil << "still running";
    }
    return hasil << ", " << tersisa(konsol) << " input events left; its output so far: " << j.terbaca;
}

INPUT_RECORD kejadian_tombol(const tombol& t, bool turun)
{
    INPUT_RECORD r{};
    KEY_EVENT_RECORD& k = r.Event.KeyEvent;
    r.EventType         = KEY_EVENT;
    k.bKeyDown          = turun ? TRUE : FALSE;
    k.wRepeatCount      = 1;
    k.wVirtualKeyCode   = t.kode;
    k.uChar.UnicodeChar = t.karakter;
    return r;
}

} // namespace

void pegangan::tutup()
{
    if (h != nullptr && h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
    }
    // Makes a second call harmless: a handle value closed twice could by then belong to something
    // else.
    h = nullptr;
}

jalan::~jalan()
{
    // Input closes first, then a run still going is ended, so that no child outlives its test.
    // hProcess is null where mulai failed before the process was created.
    masuk.tutup();
    if (info.hProcess != nullptr) {
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info.hProcess, dihentikan);
        }
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
}

// Not to its end: Wine's console host holds the pipe open too.
bool jalan::tunggu(std::string_view teks)
{
    const ULONGLONG batas = GetTickCount64() + tenggat_ms;
    while (terbaca.find(teks) == std::string::npos) {
        // The whole of terbaca is searched each round, so a text that comes in two pieces ("ab",
        // then "c") is still found, and one read earlier is found at once. The sleep is only for
        // rounds that brought nothing.
        const std::size_t sebelum = terbaca.size();
        if (!baca_tersedia() || GetTickCount64() > batas) {
            return false;
        }
        if (terbaca.size() == sebelum) {
            Sleep(sela_ms);
        }
    }
    return true;
}

bool jalan::baca_tersedia()
{
    DWORD ada = 0;
    // Peeked first, as ReadFile on an empty pipe would block past the deadline. A failure here
    // means that no writer is left, or that the pipe is unusable.
    if (PeekNamedPipe(keluar.h, nullptr, 0, nullptr, &ada, nullptr) == FALSE) {
        return false;
    }
    if (ada > 0) {
        std::string potongan(ada, '\0');
        DWORD dibaca = 0;
        ReadFile(keluar.h, potongan.data(), ada, &dibaca, nullptr);
        terbaca.append(potongan, 0, dibaca);
    }
    return true;
}

void jalan::tulis(std::string_view teks) const
{
    DWORD tertulis = 0;
    WriteFile(masuk.h, teks.data(), static_cast<DWORD>(teks.size()), &tertulis, nullptr);
}

bool jalan::selesai(DWORD tunggu_ms) const
{
    return WaitForSingleObject(info.hProcess, tunggu_ms) == WAIT_OBJECT_0;
}

DWORD jalan::status() const
{
    DWORD kode = 0;
    GetExitCodeProcess(info.hProcess, &kode);
    return kode;
}

// Returns void because the ASSERT macros need it; callers wrap it in ASSERT_NO_FATAL_FAILURE. With
// a null konsol the run reads a pipe that j.masuk writes to; otherwise konsol becomes its standard
// input and must be an inheritable handle.
void mulai(jalan& j, DWORD bendera, HANDLE konsol, const std::string& perintah)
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
        // Both ends were created inheritable. Were the child to inherit the writing end of its own
        // input, closing ours would never give it end of input.
        SetHandleInformation(tulis_masuk, HANDLE_FLAG_INHERIT, 0);
    }
    STARTUPINFOA awal{};
    awal.cb           = sizeof awal;
    awal.dwFlags      = STARTF_USESTDHANDLES;
    awal.hStdInput    = konsol != nullptr ? konsol : ujung_masuk.h;
    awal.hStdOutput   = tulis_keluar;
    awal.hStdError    = tulis_keluar;
    // Quoted, so that a path with spaces stays one word. CreateProcess wants a writable buffer,
    // hence a string of our own.
    std::string baris = perintah.empty() ? "\"" + program + "\"" : perintah;
    ASSERT_TRUE(CreateProcessA(nullptr, baris.data(), nullptr, nullptr, TRUE, bendera, nullptr, nullptr, &awal, &j.info))
        << baris << ": error " << GetLastError();
}

// Half a press: two downs with no up between them look like a held key's auto-repeat.
void tulis_tombol(HANDLE konsol, const tombol& t, bool turun)
{
    const INPUT_RECORD r = kejadian_tombol(t, turun);
    DWORD ditulis        = 0;
    ASSERT_TRUE(WriteConsoleInputW(konsol, &r, 1, &ditulis)) << t.nama << ": error " << GetLastError();
}

void tekan(HANDLE konsol, const tombol& t)
{
    // In one write, as a reader may take both at once.
    const std::array<INPUT_RECORD, 2> r{kejadian_tombol(t, true), kejadian_tombol(t, false)};
    DWORD ditulis = 0;
    ASSERT_TRUE(WriteConsoleInputW(konsol, r.data(), static_cast<DWORD>(r.size()), &ditulis)) << t.nama << ": error " << GetLastError();
}

void ketik(HANDLE konsol, std::string_view teks)
{
    constexpr WORD kode_tombol = 0xFF; // VkKeyScan's low byte; the high one is Shift and the like
    for (const char c : teks) {
        // On a US layout 'A' scans as 0x0141, Shift in the high byte, and the mask leaves key
        // 0x41. The capital survives only in the event's character; no Shift event is sent.
        const WORD kode = c == '\r' ? VK_RETURN : static_cast<WORD>(VkKeyScanA(c) & kode_tombol);
        ASSERT_NO_FATAL_FAILURE(tekan(konsol, {"typed", kode, static_cast<wchar_t>(c)}));
    }
}

testing::AssertionResult menunggu_tombol(const jalan& j, HANDLE konsol)
{
    if (!kosong_selagi_jalan(j, konsol)) {
        return gagal(j, konsol, "what was typed before the pause is not gone");
    }
    // A reader that wants a character takes a Shift and goes on; a console
    // nobody reads keeps it.
    INPUT_RECORD shift{};
    // Only the press is sent, into a queue just seen empty, so a count back at zero means that
    // this event was taken out.
    shift.EventType                        = KEY_EVENT;
    shift.Event.KeyEvent.bKeyDown          = TRUE;
    shift.Event.KeyEvent.wRepeatCount      = 1;
    shift.Event.KeyEvent.wVirtualKeyCode   = VK_SHIFT;
    shift.Event.KeyEvent.dwControlKeyState = SHIFT_PRESSED;
    DWORD ditulis                          = 0;
    if (WriteConsoleInputW(konsol, &shift, 1, &ditulis) == FALSE) {
        return testing::AssertionFailure() << "WriteConsoleInput: error " << GetLastError();
    }
    if (!kosong_selagi_jalan(j, konsol)) {
        return gagal(j, konsol, "nobody waits for a key: a Shift pressed now is not taken");
    }
    return testing::AssertionSuccess();
}

void konsol::SetUp()
{
    ASSERT_NO_FATAL_FAILURE(mulai(pemilik, CREATE_NO_WINDOW, nullptr));
    // The title is set before the prompt shows, if at all.
    ASSERT_TRUE(pemilik.tunggu(prompt)) << pemilik.terbaca;
    // A process has at most one console, so ours goes before the owner's can be attached. CONIN$
    // names the caller's current console and is therefore opened last.
    FreeConsole();
    ASSERT_TRUE(AttachConsole(pemilik.info.dwProcessId)) << GetLastError();
    SECURITY_ATTRIBUTES warisan{sizeof warisan, nullptr, TRUE};
    masukan.h =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &warisan, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(masukan.h, INVALID_HANDLE_VALUE);
}

void konsol::TearDown()
{
    // The answer lets the owner finish. What it wrote before exiting stays readable in the pipe,
    // so luas can be looked for afterwards. EXPECT, not ASSERT, so that the console is released
    // even after a failure.
    pemilik.tulis("5\n");
    pemilik.masuk.tutup();
    EXPECT_TRUE(pemilik.selesai(tenggat_ms)) << pemilik.terbaca;
    EXPECT_TRUE(pemilik.tunggu(luas)) << pemilik.terbaca;
    masukan.tutup();
    FreeConsole();
}
