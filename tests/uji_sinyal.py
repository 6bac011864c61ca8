"""Every signal whose own action ends a process, as this machine's kernel
and C library have them: sent at the side's prompt, in the pause, and while
the pause is stopped by Ctrl-Z and then continued, under sh -c, under bash
-c with a command after the program's, and in a pipe to cat. The program
ends by that same signal, so that its caller sees the status it expects,
and leaves the terminal's settings as it found them. One that the parent
ignores stays ignored. SIGPIPE and SIGXFSZ from the pause's own write end
the program the same way.

Usage: uji_sinyal.py PROGRAM [unittest's arguments]
"""
import fcntl
import itertools
import multiprocessing
import os
import resource
import shlex
import shutil
import signal
import sys
import tempfile
import time
import unittest

import terminal_semu
import transkrip
from terminal_semu import JEDA, PROGRAM, PROMPT, SHELL_KECIL, ShellKecil, Terminal


def aksi_bawaan(sinyal):
    """What the signal's own action does, asked of the kernel: a child
    holds it, raises it and lets it in. "akhir" (ends the process),
    "henti" (stops it), "abai" (nothing), or None where no handler can
    take it (SIGKILL, SIGSTOP) or the C library keeps it for itself."""
    anak = os.fork()
    if anak == 0:
        try:
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            signal.signal(sinyal, signal.SIG_DFL)
        except (OSError, ValueError):
            os._exit(3)
        try:
            signal.pthread_sigmask(signal.SIG_SETMASK, {sinyal})
            os.kill(os.getpid(), sinyal)
            signal.pthread_sigmask(signal.SIG_SETMASK, set())
        finally:
            os._exit(0)
    _, status = os.waitpid(anak, os.WUNTRACED)
    if os.WIFSTOPPED(status):
        os.kill(anak, signal.SIGCONT)
        _, status = os.waitpid(anak, 0)
        return "henti"
    if os.WIFSIGNALED(status):
        return "akhir" if os.WTERMSIG(status) == sinyal else None
    return None if os.waitstatus_to_exitcode(status) == 3 else "abai"


# Before any thread: every signal Python knows, and what it does.
AKSI = {int(s): aksi_bawaan(int(s)) for s in sorted(signal.valid_signals())}
MENGAKHIRI = [s for s, aksi in AKSI.items() if aksi == "akhir"]
# What the program's own instruction raises: these are never held.
SINYAL_GALAT = {signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGABRT, signal.SIGTRAP,
                signal.SIGSYS}


def nama(sinyal):
    try:
        return signal.Signals(sinyal).name
    except ValueError:
        return f"SIGRTMIN+{sinyal - signal.SIGRTMIN}"


# Each program started here finds every one of them at its own action,
# unless a row ignores it, whatever the tests' runner ignores.
terminal_semu.SINYAL_UJI = tuple(sorted(set(terminal_semu.SINYAL_UJI) | set(MENGAKHIRI)))

# Under the sanitizers, their runtime takes the faults for itself at the
# start (and over a parent's SIG_IGN): the program's own are wanted here.
os.environ["ASAN_OPTIONS"] = ":".join(
    filter(None, [os.environ.get("ASAN_OPTIONS"), "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0"
                  ":handle_abort=0:handle_sigtrap=0"]))

P = shlex.quote(PROGRAM)
# How each runs the program: sh -c runs it in its own place (dash) or as a
# child; bash -c with a command after it as a child, and ends with its
# status (a shell's 128 + n); in a pipe, standard output is cat's.
PEMBUNGKUS = {"sh -c": ["sh", "-c", P],
              "bash -c '...; exit $?'": ["bash", "-c", f"{P}; exit $?"],
              "persegi | cat": ["bash", "-c", f"{P} | cat; exit ${{PIPESTATUS[0]}}"]}
SAAT = ("prompt", "jeda", "berhenti", "diabaikan")
# The shell in miniature is Python, which ignores SIGPIPE and SIGXFSZ for
# itself: its job finds them at their own action.
SHELL_BAWAAN = "import signal\nsignal.signal(signal.SIGPIPE, signal.SIG_DFL)\n" \
               "signal.signal(signal.SIGXFSZ, signal.SIG_DFL)\n" + SHELL_KECIL


def program_di(t, batas=30.0):
    """The program's pid, once it waits for the side: the session's last
    process that reads the terminal (cat reads a pipe, sh waits)."""
    akhir = time.monotonic() + batas
    while True:
        for pid in t.ujung() or {t.proses.pid: None}:
            if t.menanti(pid, "jawaban")[0]:
                return pid
        if time.monotonic() > akhir:
            raise AssertionError(f"the program never waited for the side; session: {t.sesi()}")
        time.sleep(0.005)


def tunggu_pid(t, pid, yang, batas=30.0):
    akhir = time.monotonic() + batas
    while not (lihat := t.menanti(pid, yang))[0]:
        if time.monotonic() > akhir:
            raise AssertionError(f"the program never waited for the {yang}; it shows {lihat[1]}")
        time.sleep(0.002)


def tunggu_berhenti(pid, batas=30.0):
    akhir = time.monotonic() + batas
    while True:
        with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as stat:
            isi = stat.read()
        if isi[isi.rindex(")") + 2] == "T":
            return
        if time.monotonic() > akhir:
            raise AssertionError(f"the program never stopped: {isi}")
        time.sleep(0.002)


def beda(kini, semula):
    """What differs between two terminal settings, as stty -g would show it."""
    medan = ("iflag", "oflag", "cflag", "lflag", "ispeed", "ospeed")
    teks = [f"{n} {k:#x}, found {s:#x}" for n, k, s in zip(medan, kini, semula) if k != s]
    teks += [f"cc[{i}] {k!r}, found {s!r}" for i, (k, s) in enumerate(zip(kini[6], semula[6]))
             if (k if isinstance(k, bytes) else bytes([k])) != (s if isinstance(s, bytes) else bytes([s]))]
    return "; ".join(teks)


def satu_baris(sinyal, pembungkus, saat):
    """One row: None when it holds, else what went wrong."""
    perintah = PEMBUNGKUS[pembungkus]
    abaikan = (sinyal,) if saat == "diabaikan" else ()
    tulis = None
    if saat == "berhenti":
        # A job of a shell's, so that Ctrl-Z stops it: alone on its
        # terminal, the program's group would be orphaned.
        baca, tulis = os.pipe()
        t = Terminal([sys.executable, "-c", SHELL_BAWAAN, str(baca), shutil.which(perintah[0])] + perintah[1:],
                     pass_fds=(baca,))
        os.close(baca)
        tulis = os.fdopen(tulis, "w")
    else:
        t = Terminal(perintah, abaikan=abaikan)
    try:
        t.tunggu(PROMPT)
        semula = t.pengaturan()
        pid = program_di(t)
        if saat != "prompt":
            t.ketik(b"5\r")
            t.tunggu(JEDA)
            tunggu_pid(t, pid, "tombol")
        if saat == "berhenti":
            t.ketik(b"\x1a")
            tunggu_berhenti(pid)
            tulis.write("tunggu\n")
            tulis.flush()
            t.tunggu(b"berhenti oleh SIGTSTP\r\n")
            if t.pengaturan() != semula:
                return f"the terminal while stopped {beda(t.pengaturan(), semula)}"
        langsung = pid == (os.getpgid(pid) if saat == "berhenti" else t.proses.pid)
        os.kill(pid, sinyal)
        if saat == "berhenti":
            os.killpg(os.getpgid(pid), signal.SIGCONT)
            sejak = len(t.layar)
            tulis.write("tunggu\n")
            tulis.flush()
            awal = t.tunggu(b"status ", sejak)
            ujung = t.tunggu(b"\r\n", awal)  # before t.layar is read: it grows
            status = int(t.layar[awal:ujung - 2])
        else:
            if saat == "diabaikan":
                t.ketik(b"x")
            status = t.proses.wait(timeout=30)
        harap = 0 if saat == "diabaikan" else -sinyal if langsung else 128 + sinyal
        salah = []
        if status != harap:
            salah.append(f"status {status}, not {harap}")
        if t.pengaturan() != semula:
            salah.append(f"the terminal left {beda(t.pengaturan(), semula)}")
        return "; ".join(salah) or None
    except AssertionError as galat:
        return str(galat)
    finally:
        if tulis is not None:
            tulis.close()
        t.tutup()


class UjiSinyal(unittest.TestCase):
    def test_setiap_sinyal_yang_mengakhiri(self):
        self.assertIn(signal.SIGUSR1, MENGAKHIRI, f"the kernel's own actions, as found: {AKSI}")
        baris = [(s, p, w) for s in MENGAKHIRI for p in PEMBUNGKUS for w in SAAT
                 if w != "diabaikan" or p == "sh -c"]
        # The rows wait for the programs far more than they work: side by
        # side, in processes of their own, forked before any thread is.
        with multiprocessing.get_context("fork").Pool(8) as kerja:
            hasil = kerja.starmap(satu_baris, baris, chunksize=1)
        salah = [f"{nama(s)} {w} under {p}: {h}" for (s, p, w), h in zip(baris, hasil) if h]
        if salah:
            self.fail(f"{len(salah)} of {len(baris)} rows:\n" + "\n".join(salah))

    def test_tulisan_sendiri(self):
        # The pause's own text cannot be written: a pipe whose reader goes
        # while the write waits for room (SIGPIPE), a file at its size limit
        # (SIGXFSZ). The answer fits in either, the text not. The write
        # fails, the terminal is given back, and the signal ends the program.
        sebelum_jeda = len(transkrip.transkrip(5, 20, 25)) - len(transkrip.jeda())
        for sinyal in (signal.SIGPIPE, signal.SIGXFSZ):
            with self.subTest(nama(sinyal)):
                perintah = [PROGRAM]
                if sinyal == signal.SIGPIPE:
                    baca, keluar = os.pipe()
                    self.addCleanup(os.close, keluar)
                    muat = fcntl.fcntl(keluar, fcntl.F_SETPIPE_SZ, 4096)
                    os.write(keluar, b"-" * (muat - sebelum_jeda - 10))
                else:
                    keluar = tempfile.TemporaryFile()
                    self.addCleanup(keluar.close)
                    batas = 1024
                    keluar.write(b"-" * (batas - sebelum_jeda - 10))
                    keluar.flush()
                    # Python ignores SIGXFSZ for itself.
                    perintah = [sys.executable, "-c", "import os, resource, signal, sys; "
                                f"resource.setrlimit(resource.RLIMIT_FSIZE, ({batas}, {batas})); "
                                "signal.signal(signal.SIGXFSZ, signal.SIG_DFL); "
                                "os.execv(sys.argv[1], sys.argv[1:])", PROGRAM]
                t = Terminal(perintah, keluar=keluar)
                self.addCleanup(t.tutup)
                semula = t.pengaturan()
                pid = program_di(t)
                t.ketik(b"5\r")
                if sinyal == signal.SIGPIPE:
                    tunggu_tulis(pid)
                    os.close(baca)
                self.assertEqual(t.proses.wait(timeout=30), -sinyal)
                self.assertEqual(t.pengaturan(), semula, "the terminal afterwards")


class UjiSinyalBerhenti(ShellKecil):
    """Stopped by Ctrl-Z under the shell in miniature, whose job the program is."""

    def berhenti(self):
        self.t.ketik(b"\x1a")
        self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal while stopped")
        return self.t.tunggu_berhenti()

    def test_sinyal_ditahan_induk_tetap_ditahan(self):
        # The parent holds an ending signal and one the pause never takes
        # (env --block-signal): the pause adds to the mask, never replaces
        # it. Held while the pause waits, while it is stopped and after it:
        # SIGUSR1 sent in the pause never ends the program.
        ditahan = {signal.SIGUSR1, signal.SIGWINCH}
        self.mulai(tahan=ditahan)
        pid = self.t.tunggu_menanti()
        os.kill(pid, signal.SIGUSR1)
        self.t.tunggu_tertunda(signal.SIGUSR1)
        self.berhenti()
        self.assertEqual(topeng(pid, "SigBlk") & ditahan, ditahan, "held while stopped")
        self.fg_lalu_tombol()

    def test_dua_sinyal_akhir_tertunda(self):
        # Two ending signals come while the program is stopped, in either
        # order, and wait together for SIGCONT: one handler runs at a time,
        # and the first the kernel delivers (the lower number) is the one
        # that ends the program, its terminal given back.
        ditahan = [s for s in MENGAKHIRI if s not in SINYAL_GALAT]
        pilihan = sorted({ditahan[0], signal.SIGINT, signal.SIGTERM, ditahan[-1]})
        for pertama, kedua in itertools.permutations(pilihan, 2):
            with self.subTest(f"{nama(pertama)}, then {nama(kedua)}"):
                self.mulai()
                pid = self.berhenti()
                os.kill(pid, pertama)
                os.kill(pid, kedua)
                sejak = len(self.t.layar)
                self.suruh("kirim SIGCONT", "tunggu")
                awal = self.t.tunggu(b"status ", sejak)
                ujung = self.t.tunggu(b"\r\n", awal)  # before t.layar is read: it grows
                self.assertEqual(int(self.t.layar[awal:ujung - 2]), -min(pertama, kedua), "the status")
                self.assertEqual(self.t.pengaturan(), self.semula, "the terminal afterwards")
                self.doCleanups()


def topeng(pid, medan):
    """A signal set of /proc/PID/status (SigBlk, SigPnd) as a set of numbers."""
    with open(f"/proc/{pid}/status", encoding="utf-8") as status:
        nilai = int(next(b for b in status if b.startswith(medan + ":")).split()[1], 16)
    return {s for s in range(1, 65) if nilai & (1 << (s - 1))}


def tunggu_tulis(pid, batas=30.0):
    """Waits until `pid` waits to write to a full pipe on its standard output."""
    akhir = time.monotonic() + batas
    while True:
        lihat = {}
        for berkas in ("stat", "wchan", "syscall"):
            with open(f"/proc/{pid}/{berkas}", encoding="utf-8", errors="replace") as isi:
                lihat[berkas] = isi.read().strip()
        tidur = lihat["stat"][lihat["stat"].rindex(")") + 2] == "S"
        argumen = lihat["syscall"].split()[1:2]
        if tidur and ("pipe_write" in lihat["wchan"] or (lihat["wchan"] in ("", "0") and argumen == ["0x1"])):
            return
        if time.monotonic() > akhir:
            raise AssertionError(f"the program never waited to write; it shows {lihat}")
        time.sleep(0.002)


if __name__ == "__main__":
    terminal_semu.jalankan()
