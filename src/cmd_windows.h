#pragma once

#include <optional>
#include <string>

// PAUSE of the system's own cmd.exe, from the system folder and without
// AutoRun (/d): no variable, search path or registry entry of the user's
// changes what runs. Nothing where cmd cannot run: missing, blocked, or
// turned off by policy.

// PAUSE's text as cmd shows it, in the language of Windows, without its
// line end; cmd reads no key for it.
std::optional<std::string> teks_pause_cmd();

// PAUSE itself on this program's standard handles; false if cmd could not
// run.
bool pause_cmd();
