#pragma once

#include <iosfwd>

// Holds the console open until a key is pressed. Where the key comes from
// standard input rather than a console, it is the rest of the side's line
// in `masuk`, up to and with its line end. A terminal that closes during
// the pause, when standard output is that terminal, leaves std::cout
// failed and errno its reason.
void jeda(std::istream& masuk);
