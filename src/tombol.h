#pragma once

#include <string_view>

// The pause on standard input, our controlling terminal (terminal_jenis):
// `teks` shown, then one key, whole, pressed after it, with the
// terminal right through Ctrl-Z, fg and bg, and given back as it was. A
// signal that ends the program ends it here, the terminal given back.
// Returns false when the terminal ended instead (its window closed).
bool tunggu_satu_tombol(std::string_view teks);
