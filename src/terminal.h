#pragma once

#include <string_view>

// Standard input's terminal during the pause: one key, no Enter, no echo,
// with `teks` shown, and the terminal kept right through Ctrl-Z, fg and the
// signals that end the program. Returns false, and changes nothing, when
// standard input is no terminal.
bool terminal_satu_tombol(std::string_view teks);

// Whether a Ctrl-Z from now on waits (until terminal_pulihkan, or until
// released again) or stops the pause at once.
void terminal_tahan_berhenti(bool tahan);

// The terminal and the signals as they were found; then a held Ctrl-Z stops.
void terminal_pulihkan();
