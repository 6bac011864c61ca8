#pragma once

#include <poll.h>

// The signals during the pause. Their handlers only note that a signal
// came; the pause's loop does every step itself, in one order, so no
// signal can cut a step in two. They are held throughout, and let through
// only while the pause waits.

// Holds the signals and takes them over, but those the parent ignores:
// every signal whose own action ends the program, Ctrl-Z and SIGCONT. The
// faults (SIGSEGV, SIGABRT and the like) cannot be held: their handler
// calls `kembalikan_terminal`, which must be async-signal-safe, and ends
// the program by the same signal. Ctrl-Z's handler calls it too.
void sinyal_ambil_alih(void (*kembalikan_terminal)());

// Each handler, and the mask, as found. Whatever came meanwhile and waits
// is delivered as the signal's own action would have it.
void sinyal_kembalikan_penangan();
void sinyal_kembalikan_topeng();

// The signal that asked to end the program, or 0.
int sinyal_akhir();

// Takes the stop a Ctrl-Z asked for, if no SIGCONT came after it: whether
// there was one. Asked again, false until the next Ctrl-Z.
bool sinyal_ambil_berhenti();

// Sends `sinyal` to our process group, as the terminal sends a signal's
// key: for Ctrl-Z, with the terminal given back first where the stop is
// ours to take, as the job's other processes stop at once on it.
void sinyal_kirim_ke_kelompok(int sinyal);

// Whether a signal came that the pause must act on before it reads.
bool sinyal_ada();

// Whether `sinyal` is held and waits to be delivered.
bool sinyal_tertunda(int sinyal);

// Waits as poll does, up to `ms` (-1: no limit), with the signals let
// through; what they ask is known by the time it returns.
int sinyal_tunggu(pollfd* fd, nfds_t jumlah, int ms);

// Stops the program with `sinyal` at its own action, as the kernel would,
// unless a SIGCONT is held already or `batal`, asked once the stop waits,
// calls it off. Returns whether it was stopped and continued (or may have
// been: a Ctrl-Z waits since), or not stopped for a SIGCONT or called off:
// an orphaned group is never stopped, nor is a program whose parent
// ignores `sinyal`.
bool sinyal_berhenti(int sinyal, bool (*batal)() = nullptr);
