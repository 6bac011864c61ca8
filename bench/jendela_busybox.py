"""How often busybox sh is left with the program's one-key mode after a
Ctrl-Z. Prints figures; asserts nothing.

Under busybox sh, `sh -c 'persegi'` (and `bash -c 'persegi; true'`), the
side answered, then Ctrl-Z once the pause waits. Busybox saves the
terminal as it finds it for the stopped job as soon as sh stops: where
the terminal sends Ctrl-Z's SIGTSTP to the whole job, sh stops at once,
and the terminal is still one-key mode when the program has not yet run.
A program that reads Ctrl-Z as a byte gives the terminal back before it
stops its group. A trial counts as changed when `stty -g` at busybox's
prompt, with the job stopped, differs from what it printed before the
command.

With --beban N, N busy loops run beside it (default twice the processors;
0 for an idle machine), as a loaded CI machine has them. A program or a
busybox that is missing, or a trial that cannot be run to its end, stops
it with a message and status 1.

Usage: python3 bench/jendela_busybox.py [PROGRAM] [--beban N] [--kali RUNS]
  (default build/uji/persegi, 200 trials of each command)
"""
import os
import shlex
import shutil
import sys

sini = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [sini, os.path.join(sini, "..", "tests")]

import beban  # noqa: E402

# What each is called, and the command for a program's path.
PERINTAH = [("sh -c 'persegi'", lambda program: "sh -c " + shlex.quote(shlex.quote(program))),
            ("bash -c 'persegi; true'", lambda program: "bash -c " + shlex.quote(shlex.quote(program) + "; true"))]


def stty(ts, t):
    """What busybox gives its commands, as stty -g prints it."""
    sejak = len(t.layar)
    t.ketik(b"stty -g; echo stty-selesai\r")
    akhir = t.tunggu(b"\r\nstty-selesai\r\n", t.tunggu(b"stty-selesai\r\n", sejak))
    t.tunggu(ts.PS1, akhir)
    return t.layar[t.layar.rindex(b"\r\n", sejak, akhir - 16) + 2:akhir - 16]


def satu_percobaan(ts, perintah):
    """One trial: whether the terminal was left changed while stopped."""
    env = dict(os.environ, PS1=ts.PS1.decode(), HISTFILE="", TERM="dumb", ENV="/dev/null")
    t = ts.Terminal(["busybox", "sh", "-i"], env)
    try:
        t.tunggu(ts.PS1)
        semula = stty(ts, t)
        t.ketik(perintah.encode() + b"\r")
        t.jawab_sampai_jeda()
        t.ketik(b"\x1a")
        t.tunggu(ts.PS1, t.tunggu(b"Stopped"))
        t.tunggu_berhenti()
        return stty(ts, t) != semula
    finally:
        t.tutup()


def main():
    dipilih = beban.pilihan("jendela_busybox.py", __doc__.splitlines()[0], 200)
    if dipilih is None:
        return 1
    arg, program = dipilih
    if shutil.which("busybox") is None or shutil.which("bash") is None:
        print("jendela_busybox.py: busybox and bash are needed (Debian: busybox, bash); nothing measured",
              file=sys.stderr)
        return 1
    sys.argv = [sys.argv[0], program]
    import terminal_semu
    print(f"{program}, {arg.beban} busy loops beside it on {len(os.sched_getaffinity(0))} processors")
    try:
        with beban.beban(arg.beban):
            for nama, perintah in PERINTAH:
                berubah = sum(satu_percobaan(terminal_semu, perintah(program)) for _ in range(arg.kali))
                print(f"  busybox sh, {nama}: the terminal left changed while stopped in {berubah} of {arg.kali}",
                      flush=True)
    except AssertionError as galat:
        print(f"jendela_busybox.py: a trial could not be run to its end: {galat}; nothing more measured",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
