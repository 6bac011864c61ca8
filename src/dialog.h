#pragma once

#include <iosfwd>

// Asks for a side on `masuk`, writes the results to `keluar` and any input
// error to `galat`, a failed read (`masuk` gone bad) with errno's reason.
// Returns the exit status: 0, or 1 when no usable side was read or `keluar`
// failed. Never pauses.
int jalankan_dialog(std::istream& masuk, std::ostream& keluar, std::ostream& galat);
