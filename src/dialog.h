#pragma once

#include <iosfwd>

class penyangga_baca;

// Asks for a side on `masuk`, writes the results to `keluar` and any input
// error to `galat`, a failed read with the reason `sumber`, the buffer that
// reads from the system, gives for it. Returns the exit status: 0, or 1
// when no usable side was read or `keluar` failed. Never pauses.
int jalankan_dialog(std::istream& masuk, const penyangga_baca& sumber, std::ostream& keluar, std::ostream& galat);
