#pragma once

// Standard input's terminal during the pause: one key, no Enter, no echo,
// no flow control, and given back as it was found. This module alone holds
// the settings found and the reader's descriptor (pembaca.h). Every call
// but the last works on standard input, whatever standard output is.

// What standard input is to the pause.
enum class jenis_terminal {
    bukan,   // no terminal: a file or a pipe
    lain,    // a terminal that is not our controlling one (setsid): a shell may have it, so nothing changes its settings
    sendiri, // our controlling terminal
};
jenis_terminal terminal_jenis();

// Opens our controlling terminal for the pause: notes its settings, opens
// the reader, and by it chooses one-key mode's VMIN. terminal_tutup ends it.
void terminal_buka();

// One-key mode. `buang`: what was typed before it is dropped, so that the
// key is one pressed after the pause's text shows.
void terminal_satu_tombol(bool buang);

// The signal that `bita` sends on the terminal as found (Ctrl-C, Ctrl-\,
// Ctrl-Z), or 0: one-key mode reads those keys as bytes, and the pause
// sends their signals itself.
int terminal_sinyal_tombol(unsigned char bita);

// One-key mode again where someone else has changed the settings since we
// set it, as a shell does that took the terminal back. Returns whether it
// set it again: the pause's text is then to be shown again.
bool terminal_satu_tombol_lagi();

// The settings as found, but from the background only where nobody has
// changed them since one-key mode: a shell's own settings stay. Makes only
// calls that a signal handler may make, so that a fault's handler can
// give the terminal back wherever it cuts in, and Ctrl-Z's at once.
void terminal_kembalikan();

// The settings given back, and the reader closed: the pause's end.
void terminal_tutup();

// Whether another process group than ours has our controlling terminal.
bool terminal_di_latar_belakang();

// Whether standard output is standard input's terminal too.
bool terminal_keluaran();
