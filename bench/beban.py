"""Busy loops beside a benchmark, as a loaded CI machine has them: each a
shell spinning in `while :; do :; done`, ended by its own process id when
the benchmark is done, whatever ends it."""
import argparse
import contextlib
import os
import signal
import subprocess
import sys


@contextlib.contextmanager
def beban(jumlah):
    """Runs `jumlah` busy loops for the time of the with block."""
    putaran = []
    try:
        for _ in range(jumlah):
            putaran.append(subprocess.Popen(["sh", "-c", "while :; do :; done"], stdin=subprocess.DEVNULL))
        yield
    finally:
        for p in putaran:
            with contextlib.suppress(ProcessLookupError):
                os.kill(p.pid, signal.SIGKILL)
            p.wait()


def jumlah_bawaan():
    """Twice the processors: every one busy, and the benchmark's own
    processes queued behind a loop."""
    return 2 * len(os.sched_getaffinity(0))


def pilihan(nama, keterangan, kali):
    """The benchmarks' own arguments, PROGRAM [--beban N] [--kali RUNS]:
    (the arguments, the program's absolute path), or None, said why."""
    parser = argparse.ArgumentParser(description=keterangan)
    parser.add_argument("program", nargs="?", default="build/uji/persegi")
    parser.add_argument("--beban", type=int, default=jumlah_bawaan())
    parser.add_argument("--kali", type=int, default=kali)
    arg = parser.parse_args()
    program = os.path.abspath(arg.program)
    if not (os.path.isfile(program) and os.access(program, os.X_OK)):
        print(f"{nama}: no program at {program}: build it first (cmake --workflow --preset uji) or name one; "
              "nothing measured", file=sys.stderr)
        return None
    if arg.kali < 1 or arg.beban < 0:
        print(f"{nama}: RUNS must be at least 1, N at least 0", file=sys.stderr)
        return None
    return arg, program
