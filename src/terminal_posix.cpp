#include "terminal.h"

#include "pembaca.h"

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

termios semula{};    // as found, or as given back after a stop
termios terpasang{}; // one-key mode, as the terminal holds it
cc_t minimum = 0;    // VMIN in one-key mode
// Whether the terminal holds our one-key mode; a handler reads it.
volatile std::sig_atomic_t milik = 0;

// All but what a driver may change of what it is given: the line's own
// (c_cflag) and the speeds.
bool sama_selain_saluran(const termios& a, const termios& b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

bool sama(const termios& a, const termios& b)
{
    return sama_selain_saluran(a, b) && a.c_cflag == b.c_cflag && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

} // namespace

jenis_terminal terminal_jenis()
{
    if (isatty(STDIN_FILENO) != 1) {
        return jenis_terminal::bukan;
    }
    return tcgetpgrp(STDIN_FILENO) >= 0 ? jenis_terminal::sendiri : jenis_terminal::lain;
}

void terminal_buka()
{
    milik = 0;
    static_cast<void>(tcgetattr(STDIN_FILENO, &semula));
    // A description of our own never waits in a read, so one-key mode can
    // keep VMIN 1; without one the pause reads standard input itself, with
    // VMIN 0, so that its reads never wait either.
    minimum = pembaca_buka() ? 1 : 0;
}

void terminal_satu_tombol(bool buang)
{
    termios satu_tombol = semula;
    // Ctrl-C, Ctrl-\ and Ctrl-Z come as bytes, which the pause turns into
    // their signals once it has given the terminal back: the terminal would
    // stop the job's other processes at once, and a shell that sees them
    // stop (busybox sh, for sh -c persegi) would note one-key mode as the
    // job's settings. Ctrl-S and Ctrl-Q are keys.
    satu_tombol.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    satu_tombol.c_iflag &= ~static_cast<tcflag_t>(IXON);
    // A read takes what is there and never waits: the pause waits in poll,
    // where a signal reaches it.
    satu_tombol.c_cc[VMIN]  = minimum;
    satu_tombol.c_cc[VTIME] = 0;
    // Ours already, for a fault's handler that comes in the middle. Left
    // open: a bg (or a Ctrl-Z whose shell takes the terminal at once)
    // after the caller's look at the foreground, before this change. With
    // SIGTTOU held it goes through from the background, as does the one
    // in terminal_kembalikan; let in, it would stop the whole job.
    terpasang = satu_tombol;
    milik     = 1;
    static_cast<void>(tcsetattr(STDIN_FILENO, buang ? TCSAFLUSH : TCSANOW, &satu_tombol));
    // Read back for what the driver made of the line's own; but where the
    // rest is not ours, a shell set its own in between (fg, stty): what we
    // asked for stays ours, and the next look sets it again.
    termios kini{};
    if (tcgetattr(STDIN_FILENO, &kini) != 0) {
        milik = 0;
    } else if (sama_selain_saluran(kini, satu_tombol)) {
        terpasang = kini;
    }
}

int terminal_sinyal_tombol(unsigned char bita)
{
    if ((semula.c_lflag & ISIG) == 0 || bita == _POSIX_VDISABLE) {
        return 0;
    }
    if (bita == semula.c_cc[VINTR]) {
        return SIGINT;
    }
    if (bita == semula.c_cc[VQUIT]) {
        return SIGQUIT;
    }
    return bita == semula.c_cc[VSUSP] ? SIGTSTP : 0;
}

bool terminal_satu_tombol_lagi()
{
    termios kini{};
    if (tcgetattr(STDIN_FILENO, &kini) != 0 || (milik != 0 && sama(kini, terpasang))) {
        return false; // gone, or still ours
    }
    if (milik == 0 && !sama(kini, terpasang)) {
        // Given back at a stop: what the shell gives us now is what to give
        // back at the end, but never our own one-key mode, which a shell
        // saved when the job's other process stopped before we gave back.
        semula = kini;
    }
    // Nothing dropped: a key sent right behind fg's line is the key.
    terminal_satu_tombol(false);
    return milik != 0;
}

void terminal_kembalikan()
{
    if (milik == 0) {
        return;
    }
    termios kini{};
    if (!terminal_di_latar_belakang() || (tcgetattr(STDIN_FILENO, &kini) == 0 && sama(kini, terpasang))) {
        static_cast<void>(tcsetattr(STDIN_FILENO, TCSANOW, &semula));
    }
    // Only now: a fault's handler that cuts in above gives back all the same.
    milik = 0;
}

void terminal_tutup()
{
    terminal_kembalikan();
    pembaca_tutup();
}

bool terminal_di_latar_belakang()
{
    // -1: no controlling terminal of ours, so no job control either.
    const pid_t depan = tcgetpgrp(STDIN_FILENO);
    return depan >= 0 && depan != getpgrp();
}

bool terminal_keluaran()
{
    struct stat masuk {};
    struct stat keluar {};
    return fstat(STDIN_FILENO, &masuk) == 0 && fstat(STDOUT_FILENO, &keluar) == 0 && S_ISCHR(keluar.st_mode) &&
           keluar.st_rdev == masuk.st_rdev;
}
