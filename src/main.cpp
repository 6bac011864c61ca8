#include "dialog.h"
#include "jeda.h"
#include "teks.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

// A lost write must not end in success (coreutils' close_stdout does the same).
int lapor_gagal_tulis(int sebab)
{
    std::cerr << teks::pesan_gagal_tulis << std::strerror(sebab) << std::endl;
    return 1;
}

} // namespace

int main()
{
    // Off stdio, the streams use the descriptors themselves, and a read that
    // fails marks std::cin bad instead of passing for the end of input.
    std::ios_base::sync_with_stdio(false);
    const int status = jalankan_dialog(std::cin, std::cout, std::cerr);
    if (!std::cout) {
        return lapor_gagal_tulis(errno); // nothing to hold the console open for
    }
    jeda();
    if (!std::cout.flush()) {
        return lapor_gagal_tulis(errno);
    }
    return status;
}
