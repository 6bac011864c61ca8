#pragma once

#include <string_view>

// Standard input's terminal during the pause: one key, no Enter, no echo,
// with `teks` shown, and the terminal kept right through Ctrl-Z, fg and the
// signals that end the program. Returns false, and changes nothing, when
// standard input is no terminal.
bool terminal_satu_tombol(std::string_view teks);

// A key has come: a Ctrl-Z from now on waits until terminal_pulihkan.
void terminal_tahan_berhenti();

// The terminal and the signals as they were found; then a held Ctrl-Z stops.
void terminal_pulihkan();
