#include "pembaca.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int sendiri = -1;

} // namespace

bool pembaca_buka()
{
    pembaca_tutup();
    // Through /proc the very terminal opens again, whatever its name in
    // this mount namespace; a new description, so O_NONBLOCK stays ours.
    const int fd = open("/proc/self/fd/0", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct stat baru {};
    struct stat asal {};
    if (fd >= 0 && fstat(fd, &baru) == 0 && fstat(STDIN_FILENO, &asal) == 0 && baru.st_rdev == asal.st_rdev && isatty(fd) == 1) {
        sendiri = fd;
        return true;
    }
    if (fd >= 0) {
        close(fd);
    }
    return false;
}

int pembaca()
{
    return sendiri >= 0 ? sendiri : STDIN_FILENO;
}

void pembaca_tutup()
{
    if (sendiri >= 0) {
        close(sendiri);
        sendiri = -1;
    }
}
