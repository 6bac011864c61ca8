#pragma once

// Where the pause reads its key: the terminal opened again, a description
// of its own whose reads never wait, so that one-key mode can keep VMIN 1.
// A shell that reads the terminal while it is still in one-key mode (dash,
// as soon as sh -c stops) then waits for the settings given back instead of
// reading end of input. Where it cannot be opened: standard input, read
// with VMIN 0.

// Opens it; false when the pause is to read standard input.
bool pembaca_buka();

// The descriptor to poll and to read.
int pembaca();

void pembaca_tutup();
