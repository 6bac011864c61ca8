#include "jeda.h"

#include <cstdlib>
#include <iostream>

void jeda()
{
    std::cout.flush();
    // The command processor shows its own message and waits; its result
    // changes nothing we would do.
    static_cast<void>(std::system("PAUSE")); // NOLINT(cert-env33-c): fixed command, no outside input
}
