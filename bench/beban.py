"""Busy loops beside a benchmark, as a loaded CI machine has them: each a
shell spinning in `while :; do :; done`, ended by its own process id when
the benchmark is done, whatever ends it."""
import contextlib
import os
import signal
import subprocess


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
