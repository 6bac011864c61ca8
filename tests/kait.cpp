// Test-only, preloaded into the program: holds it at a chosen call of a
// chosen function until the test lets it go, so that a signal or a key can
// come at exactly that moment. PERSEGI_KAIT lists the calls, as "ppoll:2"
// (the second call of ppoll) or "#37" (the 37th call of any function held
// here), comma-separated; at each, "ppoll 2\n" goes to descriptor
// PERSEGI_KAIT_FD, and one byte read from it lets it go on. An 'h' lets a
// held ppoll return at once with its first descriptor hung up, as the
// kernel shows a closing terminal's end for a moment before it hangs the
// terminal up: writes to it still succeed then.
//
// With PERSEGI_KAIT_CATAT set, every call is told, held or not, as
// "37 ppoll 2 ARG\n" (ARG: the signal raised or sent, the descriptor read
// or written, poll's time limit in ms or -1, tcsetattr's action and 10 more
// where it sets line mode, the mask's how, else 0), and a held one as
// "37 ppoll 2 ARG tahan\n": the explorer
// learns a run's calls from a plain run, then holds at each of them.
//
// It may run inside a signal handler: no heap, no stdio.

// It defines libc's own calls, which a fortified libc's headers may define
// inline too (ppoll in glibc before 2.40, under clang).
#undef _FORTIFY_SOURCE

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

template <typename F> F asli(const char* nama)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nama));
}

using tulis_asli = ssize_t (*)(int, const void*, size_t);
using baca_asli  = ssize_t (*)(int, void*, size_t);

tulis_asli tulis()
{
    static const auto f = asli<tulis_asli>("write");
    return f;
}

baca_asli baca()
{
    static const auto f = asli<baca_asli>("read");
    return f;
}

int semua = 0; // every call held here so far, of any function

constexpr std::size_t muat_laporan = 128; // one line told, more than any needs
constexpr int garis                = 10;  // added to tcsetattr's action where it sets line mode

// Whether `titik` ("ppoll:2" or "#37") stands in the comma-separated `daftar`.
bool tercantum(const char* daftar, const char* titik) // NOLINT(bugprone-easily-swappable-parameters)
{
    const std::size_t panjang = std::strlen(titik);
    for (const char* p = daftar; p != nullptr && *p != '\0';) {
        const char* koma      = std::strchr(p, ',');
        const std::size_t ini = koma != nullptr ? static_cast<std::size_t>(koma - p) : std::strlen(p);
        if (ini == panjang && std::strncmp(p, titik, panjang) == 0) {
            return true;
        }
        p = koma != nullptr ? koma + 1 : nullptr;
    }
    return false;
}

// Returns the byte that let it go on, 0 where it was not held.
char tunggu_giliran(const char* nama, int& hitungan, long argumen)
{
    const char* kait = std::getenv("PERSEGI_KAIT");
    const char* fd   = std::getenv("PERSEGI_KAIT_FD");
    if (kait == nullptr || fd == nullptr) {
        return 0;
    }
    const int sebelumnya = errno;
    const int urutan     = ++semua;
    ++hitungan;
    std::array<char, muat_laporan> titik{};
    static_cast<void>(std::snprintf(titik.data(), titik.size(), "%s:%d", nama, hitungan));
    std::array<char, muat_laporan> nomor{};
    static_cast<void>(std::snprintf(nomor.data(), nomor.size(), "#%d", urutan));
    const bool tahan  = tercantum(kait, titik.data()) || tercantum(kait, nomor.data());
    const bool catat  = std::getenv("PERSEGI_KAIT_CATAT") != nullptr;
    const int saluran = static_cast<int>(std::strtol(fd, nullptr, 10));
    std::array<char, muat_laporan> laporan{};
    int panjang = 0;
    if (catat) {
        panjang =
            std::snprintf(laporan.data(), laporan.size(), "%d %s %d %ld%s\n", urutan, nama, hitungan, argumen, tahan ? " tahan" : "");
    } else if (tahan) {
        panjang = std::snprintf(laporan.data(), laporan.size(), "%s %d\n", nama, hitungan);
    }
    char lepas = 0;
    if (panjang > 0 && tulis()(saluran, laporan.data(), static_cast<std::size_t>(panjang)) == panjang && tahan) {
        while (baca()(saluran, &lepas, 1) < 0 && errno == EINTR) {
        }
    }
    errno = sebelumnya;
    return lepas;
}

} // namespace

// The names and the parameters are libc's own.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name,bugprone-easily-swappable-parameters)
extern "C" {

int raise(int sinyal)
{
    static int hitungan = 0;
    tunggu_giliran("raise", hitungan, sinyal);
    static const auto asal = asli<int (*)(int)>("raise");
    return asal(sinyal);
}

int kill(pid_t pid, int sinyal)
{
    static int hitungan = 0;
    tunggu_giliran("kill", hitungan, sinyal);
    static const auto asal = asli<int (*)(pid_t, int)>("kill");
    return asal(pid, sinyal);
}

int ppoll(pollfd* fd, nfds_t jumlah, const timespec* batas, const sigset_t* topeng)
{
    static int hitungan = 0;
    const long ms       = batas == nullptr ? -1 : batas->tv_sec * 1000 + batas->tv_nsec / 1000000;
    if (tunggu_giliran("ppoll", hitungan, ms) == 'h' && jumlah > 0) {
        fd[0].revents = POLLHUP;
        return 1;
    }
    static const auto asal = asli<int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*)>("ppoll");
    return asal(fd, jumlah, batas, topeng);
}

ssize_t read(int fd, void* isi, size_t muat)
{
    static int hitungan = 0;
    tunggu_giliran("read", hitungan, fd);
    return baca()(fd, isi, muat);
}

ssize_t write(int fd, const void* isi, size_t panjang)
{
    static int hitungan = 0;
    tunggu_giliran("write", hitungan, fd);
    return tulis()(fd, isi, panjang);
}

int fflush(FILE* berkas)
{
    static int hitungan = 0;
    tunggu_giliran("fflush", hitungan, berkas == nullptr ? -1 : fileno(berkas));
    static const auto asal = asli<int (*)(FILE*)>("fflush");
    return asal(berkas);
}

int tcsetattr(int fd, int cara, const termios* t)
{
    static int hitungan = 0;
    // Line mode set is the terminal given back: 10 more than the action.
    tunggu_giliran("tcsetattr", hitungan, cara + (t != nullptr && (t->c_lflag & ICANON) != 0 ? garis : 0));
    static const auto asal = asli<int (*)(int, int, const termios*)>("tcsetattr");
    return asal(fd, cara, t);
}

int tcgetattr(int fd, termios* t)
{
    static int hitungan = 0;
    tunggu_giliran("tcgetattr", hitungan, fd);
    static const auto asal = asli<int (*)(int, termios*)>("tcgetattr");
    return asal(fd, t);
}

pid_t tcgetpgrp(int fd)
{
    static int hitungan = 0;
    tunggu_giliran("tcgetpgrp", hitungan, fd);
    static const auto asal = asli<pid_t (*)(int)>("tcgetpgrp");
    return asal(fd);
}

int sigprocmask(int cara, const sigset_t* baru, sigset_t* lama)
{
    static int hitungan = 0;
    tunggu_giliran("sigprocmask", hitungan, cara);
    static const auto asal = asli<int (*)(int, const sigset_t*, sigset_t*)>("sigprocmask");
    return asal(cara, baru, lama);
}

int pthread_sigmask(int cara, const sigset_t* baru, sigset_t* lama)
{
    static int hitungan = 0;
    tunggu_giliran("pthread_sigmask", hitungan, cara);
    static const auto asal = asli<int (*)(int, const sigset_t*, sigset_t*)>("pthread_sigmask");
    return asal(cara, baru, lama);
}

int sigpending(sigset_t* himpunan)
{
    static int hitungan = 0;
    tunggu_giliran("sigpending", hitungan, 0);
    static const auto asal = asli<int (*)(sigset_t*)>("sigpending");
    return asal(himpunan);
}

int sigtimedwait(const sigset_t* himpunan, siginfo_t* info, const timespec* batas)
{
    static int hitungan = 0;
    tunggu_giliran("sigtimedwait", hitungan, 0);
    static const auto asal = asli<int (*)(const sigset_t*, siginfo_t*, const timespec*)>("sigtimedwait");
    return asal(himpunan, info, batas);
}
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name,bugprone-easily-swappable-parameters)
