#include "jeda.h"

#include <cstdlib>
#include <iostream>

void jeda(std::istream& /*masuk*/)
{
    std::cout.flush();
    // The command processor shows its own message and waits; its result
    // changes nothing we would do.
    static_cast<void>(std::system("PAUSE")); // NOLINT(cert-env33-c): fixed command, no outside input
}

void kembalikan_sisa(std::istream& /*masuk*/)
{
    // Standard input is read in text mode, with CR LF made LF: what was
    // read ahead no longer tells where in the file it stopped.
}
