// Test-only, preloaded into the program: holds it at a chosen call of a
// chosen function until the test lets it go, so that a signal or a key can
// come at exactly that moment. PERSEGI_KAIT lists the calls, as "ppoll:2"
// (the second call of ppoll), comma-separated; at each, "ppoll 2\n" goes
// to descriptor PERSEGI_KAIT_FD, and one byte read from it lets it go on.
// An 'h' lets a held ppoll return at once with its first descriptor hung
// up, as the kernel shows a closing terminal's end for a moment before it
// hangs the terminal up: writes to it still succeed then.

// It defines libc's own calls, which a fortified libc's headers may define
// inline too (ppoll in glibc before 2.40, under clang).
#undef _FORTIFY_SOURCE

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Returns the byte that let it go on, 0 where it was not held.
char tunggu_giliran(const char* nama, int& hitungan)
{
    const char* kait = std::getenv("PERSEGI_KAIT");
    const char* fd   = std::getenv("PERSEGI_KAIT_FD");
    if (kait == nullptr || fd == nullptr) {
        return 0;
    }
    const std::string titik  = std::string(nama) + ":" + std::to_string(++hitungan);
    const std::string daftar = std::string(",") + kait + ",";
    if (daftar.find("," + titik + ",") == std::string::npos) {
        return 0;
    }
    const int saluran   = static_cast<int>(std::strtol(fd, nullptr, 10));
    std::string laporan = std::string(nama) + " " + std::to_string(hitungan) + "\n";
    if (write(saluran, laporan.data(), laporan.size()) < 0) {
        return 0;
    }
    char lepas = 0;
    while (read(saluran, &lepas, 1) < 0 && errno == EINTR) {
    }
    return lepas;
}

template <typename F> F asli(const char* nama)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nama));
}

} // namespace

// The names and the parameters are libc's own.
// NOLINTBEGIN(readability-inconsistent-declaration-parameter-name,bugprone-easily-swappable-parameters)
extern "C" {

int raise(int sinyal)
{
    static int hitungan = 0;
    tunggu_giliran("raise", hitungan);
    return asli<int (*)(int)>("raise")(sinyal);
}

int ppoll(pollfd* fd, nfds_t jumlah, const timespec* batas, const sigset_t* topeng)
{
    static int hitungan = 0;
    if (tunggu_giliran("ppoll", hitungan) == 'h' && jumlah > 0) {
        fd[0].revents = POLLHUP;
        return 1;
    }
    return asli<int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*)>("ppoll")(fd, jumlah, batas, topeng);
}

int tcsetattr(int fd, int cara, const termios* t)
{
    static int hitungan = 0;
    tunggu_giliran("tcsetattr", hitungan);
    return asli<int (*)(int, int, const termios*)>("tcsetattr")(fd, cara, t);
}

int sigprocmask(int cara, const sigset_t* baru, sigset_t* lama)
{
    static int hitungan = 0;
    tunggu_giliran("sigprocmask", hitungan);
    return asli<int (*)(int, const sigset_t*, sigset_t*)>("sigprocmask")(cara, baru, lama);
}

int sigpending(sigset_t* himpunan)
{
    static int hitungan = 0;
    tunggu_giliran("sigpending", hitungan);
    return asli<int (*)(sigset_t*)>("sigpending")(himpunan);
}
}
// NOLINTEND(readability-inconsistent-declaration-parameter-name,bugprone-easily-swappable-parameters)
