#pragma once

// Standard input's terminal during the pause: one key, no Enter, no echo,
// no flow control, and given back as it was found. Every call but the last
// works on standard input, whatever standard output is.

// Notes the terminal's settings; false when standard input is no terminal.
bool terminal_simpan();

// Whether standard input is our controlling terminal. On another one (setsid)
// a shell may have it: nothing may change its settings there.
bool terminal_pengendali();

// Whether the pause reads a description of its own that never waits: then
// one-key mode keeps VMIN 1, else 0 keeps reads of standard input from waiting.
void terminal_tanpa_tunggu(bool sendiri);

// One-key mode. `buang`: what was typed before it is dropped, so that the
// key is one pressed after the pause's text shows.
void terminal_satu_tombol(bool buang);

// One-key mode again where someone else has changed the settings since we
// set it, as a shell does that took the terminal back; true if so, and the
// pause's text is then to be shown again.
bool terminal_ambil_kembali();

// The settings as found, but from the background only where nobody has
// changed them since one-key mode: a shell's own settings stay. Makes only
// calls that a signal handler may make, so that a fault's handler can
// give the terminal back wherever it cuts in.
void terminal_kembalikan();

// Whether another process group than ours has our controlling terminal.
bool terminal_di_latar_belakang();

// Whether standard output is standard input's terminal too.
bool terminal_keluaran();
