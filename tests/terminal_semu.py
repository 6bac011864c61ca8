"""What the pause's tests share: a program on a pseudo-terminal of its own,
the program held at a chosen call, a shell's prompt, a pipe read to a text.

Each test script takes the program to run, then unittest's own arguments:
    uji_terminal.py PROGRAM [-k NAME ...]
"""
import atexit
import fcntl
import os
import resource
import select
import shlex
import shutil
import signal
import stat as stat_mod
import socket
import subprocess
import sys
import tempfile
import termios
import time
import unittest

import jalan_uji
import transkrip

PROGRAM = sys.argv[1]
PROMPT = transkrip.PROMPT.encode()
JEDA = transkrip.jeda().rstrip(b"\n")
PS1 = b"uji$ "
SATU_TOMBOL = termios.ICANON | termios.ECHO
SINYAL_UJI = (signal.SIGINT, signal.SIGQUIT, signal.SIGTSTP, signal.SIGTERM, signal.SIGHUP, signal.SIGCONT,
              signal.SIGTTIN, signal.SIGTTOU, signal.SIGCHLD)


def jalur_preload(jalur):
    """`jalur` as LD_PRELOAD can take it: the loader splits that list at
    spaces and colons, so a path with either is given as a link to it in a
    temporary folder, gone when the tests end."""
    if not jalur or not any(c in jalur for c in " :"):
        return jalur
    folder = tempfile.mkdtemp(prefix="persegi_kait_")
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    tautan = os.path.join(folder, os.path.basename(jalur).replace(" ", "_").replace(":", "_"))
    if any(c in tautan for c in " :"):
        raise SystemExit(f"the temporary folder {folder!r} holds a space or a colon, which LD_PRELOAD cannot take")
    os.symlink(os.path.abspath(jalur), tautan)
    return tautan


# The library that holds the program at a chosen call (kait.cpp), for the
# tests that need it.
KAIT = jalur_preload(os.environ.get("PERSEGI_KAIT_PUSTAKA"))
# What the program is seen waiting in: words of the kernel's name for the
# wait, which differs between kernels a little, and the call's arguments as
# /proc/PID/syscall gives them after its number.
# The key is awaited in a ppoll of one descriptor without a time limit (the
# rest of a key and the background's look have one); the answer, in a read
# of standard input. Under qemu-user the process is qemu, whose main thread
# makes the program's calls itself, on the host's numbers: so the numbers
# are not looked at, only what holds under both.
MENANTI = {"tombol": (("poll",), lambda argumen: argumen[1:3] == ["0x1", "0x0"]),
           "jawaban": (("wait_woken", "tty_read"), lambda argumen: argumen[0] == "0x0")}


def lihat_proc(pid):
    """What /proc shows of a process: its stat, wchan and syscall, each
    stripped, or the error that looking at it gave."""
    lihat = {}
    for berkas in ("stat", "wchan", "syscall"):
        try:
            with open(f"/proc/{pid}/{berkas}", encoding="utf-8", errors="replace") as isi:
                lihat[berkas] = isi.read().strip()
        except OSError as galat:
            lihat[berkas] = galat
    return lihat


def jalankan():
    jalan_uji.jalankan(sys.argv[:1] + sys.argv[2:])


class Terminal:
    """A program with a pseudo-terminal as its controlling terminal."""

    def __init__(self, perintah=(PROGRAM,), env=None, abaikan=(), tahan=(), pass_fds=(), keluar=None,
                 pengendali=True, tostop=False, atur=None):
        """`atur`, given the terminal's settings, changes them before the
        command starts, as stty in the shell before it would."""
        self.induk, self.anak = os.openpty()
        self.layar = b""
        if tostop or atur:
            # Before the command starts, so that a shell finds it among its own settings.
            mode = termios.tcgetattr(self.anak)
            mode[3] |= termios.TOSTOP if tostop else 0
            if atur:
                atur(mode)
            termios.tcsetattr(self.anak, termios.TCSANOW, mode)

        def jadikan_terminal_pengendali():
            os.setsid()
            if pengendali:
                fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            # Whoever runs the tests may ignore or hold some (a job started
            # with & ignores SIGINT and SIGQUIT): each as a terminal's own
            # program finds it, unless the test means it ignored or held.
            for sinyal in SINYAL_UJI:
                signal.signal(sinyal, signal.SIG_IGN if sinyal in abaikan else signal.SIG_DFL)
            signal.pthread_sigmask(signal.SIG_SETMASK, tahan)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # Ctrl-\ leaves no core behind

        self.proses = subprocess.Popen(list(perintah), stdin=self.anak, stdout=keluar or self.anak,
                                       stderr=self.anak, preexec_fn=jadikan_terminal_pengendali, env=env,
                                       pass_fds=pass_fds)

    def tunggu(self, teks, sejak=0, batas=30.0):
        """Reads the screen until it holds `teks` at or after `sejak`; returns where `teks` ends."""
        akhir = time.monotonic() + batas
        while (letak := self.layar.find(teks, sejak)) < 0:
            sisa = akhir - time.monotonic()
            if sisa <= 0 or not select.select([self.induk], [], [], sisa)[0]:
                raise AssertionError(f"{teks!r} never showed after {sejak}; screen: {self.layar!r}")
            self.layar += os.read(self.induk, 4096)
        return letak + len(teks)

    def ketik(self, tombol):
        os.write(self.induk, tombol)

    def pengaturan(self):
        return termios.tcgetattr(self.anak)

    def tunggu_mode(self, satu_tombol=True, batas=30.0):
        """Waits until the terminal is in one-key mode, or out of it."""
        akhir = time.monotonic() + batas
        while (self.pengaturan()[3] & SATU_TOMBOL == 0) != satu_tombol:
            if time.monotonic() > akhir:
                raise AssertionError(f"one-key mode never {'set' if satu_tombol else 'left'}; "
                                     f"settings: {self.pengaturan()}; screen: {self.layar!r}")
            time.sleep(0.01)

    def jawab_sampai_jeda(self, jawaban=b"5\r", menanti=True):
        """Answers the prompt and waits for the pause (with `menanti`, until
        the program waits for the key, which one held before its wait never
        does); returns the settings found before the answer."""
        self.tunggu(PROMPT)
        semula = self.pengaturan()
        self.ketik(jawaban)
        self.tunggu(JEDA)
        if menanti:
            self.tunggu_menanti()
        return semula

    def belum_dibaca(self):
        """Bytes left in the terminal's input queue. Only out of line mode does
        the count include a line without its end."""
        mentah = termios.tcgetattr(self.anak)
        mentah[3] &= ~termios.ICANON
        termios.tcsetattr(self.anak, termios.TCSANOW, mentah)
        return self.antrean()

    def antrean(self):
        """Bytes in the input queue, as the terminal's mode counts them."""
        jumlah = bytearray(4)
        fcntl.ioctl(self.anak, termios.FIONREAD, jumlah)
        return int.from_bytes(jumlah, sys.byteorder)

    def tunggu_antrean(self, jumlah, batas=30.0):
        """Waits until the input queue holds `jumlah` bytes."""
        akhir = time.monotonic() + batas
        while (ada := self.antrean()) != jumlah:
            if time.monotonic() > akhir:
                raise AssertionError(f"{ada} bytes in the input queue, never {jumlah}; screen: {self.layar!r}")
            time.sleep(0.001)

    def menunggu_baca(self, pid):
        """Whether `pid` has read all that was typed and waits in a read of
        the terminal for more."""
        return self.antrean() == 0 and self.menanti(pid, "jawaban")[0]

    def tunggu_baca(self, pid=None, batas=30.0):
        """Waits until the program (or `pid`) has read all that was typed
        and waits in a read of the terminal for more."""
        pid = pid or self.proses.pid
        akhir = time.monotonic() + batas
        while not self.menunggu_baca(pid):
            if time.monotonic() > akhir:
                raise AssertionError(f"never waiting in a read; program: {self.keadaan()}; screen: {self.layar!r}")
            time.sleep(0.001)

    def selesai(self):
        status = self.proses.wait(timeout=30)
        while select.select([self.induk], [], [], 0.1)[0]:
            self.layar += os.read(self.induk, 4096)
        return status

    def sesi(self):
        """The processes of the terminal's session: pid -> (state, parent, command)."""
        return {pid: (kolom[0], int(kolom[1]), perintah) for pid, (perintah, kolom) in semua_proses().items()
                if int(kolom[3]) == self.proses.pid}

    def ujung(self):
        """The session's last processes, the program among them: pid -> state."""
        sesi = self.sesi()
        induk = {orang_tua for _, orang_tua, _ in sesi.values()}
        return {pid: keadaan for pid, (keadaan, _, _) in sesi.items() if pid not in induk and pid != self.proses.pid}

    def keadaan(self):
        """What the session's last processes are doing, for a failure's message."""
        hasil = {}
        for pid in self.ujung():
            try:
                with open(f"/proc/{pid}/status", encoding="utf-8") as status:
                    hasil[pid] = [baris.strip() for baris in status
                                  if baris.startswith(("State", "SigPnd", "ShdPnd", "SigBlk", "SigIgn", "SigCgt"))]
            except OSError:
                pass
        return hasil

    def tunggu_tertunda(self, sinyal, batas=30.0):
        """Waits until a signal the program holds is pending there: the
        terminal turns a typed key into its signal a moment later, not
        at once."""
        bit = 1 << (sinyal - 1)
        akhir = time.monotonic() + batas
        while True:
            for baris in (b for daftar in self.keadaan().values() for b in daftar):
                nama, _, nilai = baris.partition(":")
                if nama in ("SigPnd", "ShdPnd") and int(nilai, 16) & bit:
                    return
            if time.monotonic() > akhir:
                raise AssertionError(f"{signal.Signals(sinyal).name} never pending; program: {self.keadaan()}")
            time.sleep(0.001)

    def menanti(self, pid, yang):
        """Whether the process waits for `yang` (MENANTI) right now, and what
        /proc shows of it."""
        nama_tunggu, cocok = MENANTI[yang]
        lihat = lihat_proc(pid)
        stat, wchan, panggilan = lihat["stat"], lihat["wchan"], lihat["syscall"]
        if isinstance(stat, OSError) or stat[stat.rindex(")") + 2:].split()[0] != "S":
            return False, lihat
        # Either may be kept from us (a kernel without symbols shows "0",
        # one that denies the look an error), not both.
        nama_ada = isinstance(wchan, str) and wchan not in ("", "0")
        argumen_ada = isinstance(panggilan, str) and len(panggilan.split()) > 3
        if not (nama_ada or argumen_ada):
            return False, lihat
        # cat in `persegi | cat` reads its descriptor 0 too, a pipe: where
        # the wait's name is hidden (a chroot's /proc), its read would pass.
        if yang == "jawaban" and not nama_ada:
            try:
                if not stat_mod.S_ISCHR(os.stat(f"/proc/{pid}/fd/0").st_mode):
                    return False, lihat
            except OSError:
                return False, lihat
        return ((not nama_ada or any(nama in wchan for nama in nama_tunggu))
                and (not argumen_ada or cocok(panggilan.split()[1:]))), lihat

    def tunggu_menanti(self, yang="tombol", batas=30.0):
        """Waits until the program waits in its own wait for a key (or for
        the answer), as /proc shows it: what it has written is no proof of
        that, it may be a few calls short. The program is one of the
        session's last processes (its job's other ones, sh or cat, wait in
        other calls), or the terminal's own one."""
        akhir = time.monotonic() + batas
        while True:
            program = self.ujung() or {self.proses.pid: None}
            lihat = {pid: self.menanti(pid, yang) for pid in program}
            if menanti := [pid for pid, (ya, _) in lihat.items() if ya]:
                return menanti[0]
            if time.monotonic() > akhir:
                raise AssertionError(f"the program never waited for the {yang}; it shows: {lihat}; "
                                     f"screen: {self.layar!r}")
            time.sleep(0.005)

    def tunggu_berhenti(self, batas=30.0):
        """Waits until the session's last process, the program, has stopped, as a person
        waits for it before typing fg; the shell and an sh -c between are its parents."""
        akhir = time.monotonic() + batas
        while not ((ujung := self.ujung()) and all(keadaan == "T" for keadaan in ujung.values())):
            if time.monotonic() > akhir:
                raise AssertionError(f"the program never stopped; processes: {self.sesi()}; screen: {self.layar!r}")
            time.sleep(0.01)
        return next(iter(ujung))

    def putus(self):
        """The terminal closed, as when its window is."""
        os.close(self.induk)
        self.induk = None

    def tutup(self):
        if self.proses.poll() is None:
            # A hang-up, so that a shell passes it on to its jobs.
            self.proses.send_signal(signal.SIGHUP)
            try:
                self.proses.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        # Whatever is left of the session, a program its shell left behind
        # among it, ends here, and must have ended.
        akhir = time.monotonic() + 30
        while sisa := {pid: p for pid, p in self.sesi().items() if p[0] != "Z"}:
            if time.monotonic() > akhir:
                raise AssertionError(f"processes of the session outlived it: {sisa}")
            for pid in sisa:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            self.proses.poll()
            time.sleep(0.01)
        self.proses.wait()
        if self.induk is not None:
            os.close(self.induk)
        os.close(self.anak)


class Kait:
    """The program held at chosen calls, as "ppoll:2", until let go (kait.cpp)."""

    def __init__(self, *titik):
        self.kami, self.anak = socket.socketpair()
        self.kami.settimeout(30)
        self.env = {"LD_PRELOAD": KAIT, "PERSEGI_KAIT": ",".join(titik),
                    "PERSEGI_KAIT_FD": str(self.anak.fileno()),
                    # A sanitized program wants its runtime first; this one interposes on it.
                    "ASAN_OPTIONS": "verify_asan_link_order=0"}
        self.pass_fds = (self.anak.fileno(),)

    def awalan(self):
        """The environment as a command line's prefix, for the program alone."""
        return " ".join(f"{nama}={shlex.quote(nilai)}" for nama, nilai in self.env.items())

    def tunggu(self, titik, layar=b""):
        """Waits until the program is held at `titik`."""
        laporan = b""
        while not laporan.endswith(b"\n"):
            try:
                potongan = self.kami.recv(64)
            except TimeoutError:
                potongan = b""
            if not potongan:
                raise AssertionError(f"never held at {titik}; heard {laporan!r}; screen: {layar!r}")
            laporan += potongan
        if laporan != titik.replace(":", " ").encode() + b"\n":
            raise AssertionError(f"held at {laporan!r}, not at {titik}; screen: {layar!r}")

    def lepas(self, bita=b"x"):
        """Lets the program go on; b"h" at a ppoll tells it its first
        descriptor hung up instead (kait.cpp)."""
        self.kami.send(bita)

    def tutup(self):
        self.kami.close()
        self.anak.close()


def semua_proses():
    """Every process as /proc shows it: pid -> (command, the fields of its
    stat from the state on: state, parent, group, session, ...)."""
    proses = {}
    for nama in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{nama}/stat", encoding="utf-8", errors="replace") as stat:
                isi = stat.read()
        except OSError:
            continue  # ended meanwhile
        proses[int(nama)] = (isi[isi.index("(") + 1:isi.rindex(")")], isi[isi.rindex(")") + 2:].split())
    return proses


def hidup(pid):
    """Whether `pid` still runs: an orphan that has ended stays a zombie
    where nobody reaps it (a build's own pid namespace)."""
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as stat:
            isi = stat.read()
    except OSError:
        return False
    return isi[isi.rindex(")") + 2] not in "ZX"


def detak(pid):
    """The CPU time a process has taken, in clock ticks, and how often it
    has gone to sleep: (utime + stime, voluntary context switches)."""
    with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as stat:
        isi = stat.read()
    kolom = isi[isi.rindex(")") + 2:].split()  # from field 3, the state, on
    with open(f"/proc/{pid}/status", encoding="utf-8") as status:
        tidur = next(int(b.split()[1]) for b in status if b.startswith("voluntary_ctxt_switches"))
    return int(kolom[11]) + int(kolom[12]), tidur


def cpu_selama_menunggu(pid, kali=10, batas=30.0):
    """The CPU ticks a process takes while it sleeps `kali` times in its
    waits, counted from its first sleep, and how often it slept. One that
    spins never sleeps: given up on at a fifth of a second of CPU; one that
    is stopped, at `batas` seconds."""
    akhir = time.monotonic() + batas
    cukup = os.sysconf("SC_CLK_TCK") // 5
    mulai = detak(pid)
    dari = None  # at its first sleep
    while True:
        cpu, tidur = detak(pid)
        if dari is None and tidur > mulai[1]:
            dari = (cpu, tidur)
        asal = dari or mulai
        if cpu - asal[0] >= cukup or (dari and tidur - dari[1] >= kali) or time.monotonic() > akhir:
            return cpu - asal[0], tidur - asal[1]
        time.sleep(0.01)


def baca_pipa(berkas, sampai=None, batas=30.0):
    """Reads a pipe to its end, or until what it read ends with `sampai`,
    failing if that takes longer than `batas` seconds or the end comes first."""
    isi = b""
    akhir = time.monotonic() + batas
    while sampai is None or not isi.endswith(sampai):
        sisa = akhir - time.monotonic()
        if sisa <= 0 or not select.select([berkas], [], [], sisa)[0]:
            raise AssertionError(f"still waiting after {batas} s; output: {isi!r}")
        if not (potongan := os.read(berkas.fileno(), 4096)):
            if sampai is None:
                return isi
            raise AssertionError(f"{sampai!r} never ended the output: {isi!r}")
        isi += potongan
    return isi


# A shell in miniature, leader of the terminal's session, that runs the
# program as a job of its own and takes orders, one per line, from a pipe
# whose descriptor its first argument names. It can do what a shell does,
# in any order, so that each order of events a busy machine may bring about
# can be made certain. It reports on the terminal. Variables named ANAK_*
# are the program's alone, without the prefix.
SHELL_KECIL = r"""
import os, signal, sys, termios
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
untuk_anak = termios.tcgetattr(0)  # what its jobs get, as bash leaves readline for them
sendiri = termios.tcgetattr(0)  # its own at the prompt, as readline's: a key at a time, no echo
sendiri[3] &= ~(termios.ICANON | termios.ECHO)
sendiri[6][termios.VMIN], sendiri[6][termios.VTIME] = 1, 0
anak = os.fork()
if anak == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    for nama in [n for n in os.environ if n.startswith("ANAK_")]:
        os.environ[nama[5:]] = os.environ.pop(nama)
    os.execv(sys.argv[2], sys.argv[2:])
try:
    os.setpgid(anak, anak)  # as the child does itself: whichever comes first
except PermissionError:
    pass  # the child has done it, and has run the program already
for perintah in os.fdopen(int(sys.argv[1])):
    kata = perintah.split()
    if kata[0] == "ambil":  # the terminal back to the shell, no signal sent
        os.tcsetpgrp(0, os.getpgrp())
        print("terminal diambil", flush=True)
    elif kata[0] == "stty":  # stty -echoctl typed at the prompt, for the jobs from now on
        untuk_anak[3] &= ~termios.ECHOCTL
        termios.tcsetattr(0, termios.TCSANOW, untuk_anak)
    elif kata[0] == "sendiri":  # its own settings, as bash sets them when a job stops
        termios.tcsetattr(0, termios.TCSANOW, sendiri)
    elif kata[0] == "kirim":
        os.kill(anak, signal.Signals[kata[1]])
    elif kata[0] == "tunggu":
        _, status = os.waitpid(anak, os.WUNTRACED)
        if os.WIFSTOPPED(status):
            print("berhenti oleh", signal.Signals(os.WSTOPSIG(status)).name, flush=True)
        else:
            print("status", os.waitstatus_to_exitcode(status), flush=True)
    elif kata[0] == "baca":  # a line typed for the shell, its Enter made a line end
        baris = b""
        while not baris.endswith(b"\n"):
            baris += os.read(0, 1)
        print("terbaca", baris, flush=True)
    elif kata[0] == "fg":
        termios.tcsetattr(0, termios.TCSANOW, untuk_anak)
        os.tcsetpgrp(0, anak)
        os.kill(anak, signal.SIGCONT)
    elif kata[0] == "gema":  # that what came before is done
        print(kata[1], flush=True)
"""


class ShellKecil(unittest.TestCase):
    def mulai(self, *kait, tostop=False, sampai_jeda=True, **pilihan):
        """The program answered and in its pause (or, without `sampai_jeda`,
        just answered) under the shell in miniature, held at the calls `kait`
        names; with `tostop`, the terminal stops a background job that
        writes to it. `pilihan` go to Terminal (`abaikan`, `tahan`)."""
        env, pass_fds = dict(os.environ), ()
        if kait:
            self.k = Kait(*kait)
            self.addCleanup(self.k.tutup)
            env.update({"ANAK_" + nama: nilai for nama, nilai in self.k.env.items()})
            pass_fds = self.k.pass_fds
        baca, tulis = os.pipe()
        self.t = Terminal([sys.executable, "-c", SHELL_KECIL, str(baca), PROGRAM], env=env,
                          pass_fds=(baca,) + pass_fds, tostop=tostop, **pilihan)
        os.close(baca)
        self.perintah = os.fdopen(tulis, "w")
        self.addCleanup(self.perintah.close)
        self.addCleanup(self.t.tutup)
        if sampai_jeda:
            self.semula = self.t.jawab_sampai_jeda()
        else:
            self.t.tunggu(PROMPT)
            self.semula = self.t.pengaturan()
            self.t.ketik(b"5\r")

    def suruh(self, *perintah, jawaban=None):
        sejak = len(self.t.layar)
        self.perintah.write("".join(p + "\n" for p in perintah))
        self.perintah.flush()
        if jawaban is not None:
            self.t.tunggu(jawaban, sejak)

    def fg_lalu_tombol(self, jeda_lagi=True):
        sejak = len(self.t.layar)
        self.suruh("fg")
        if jeda_lagi:
            self.t.tunggu(b"\r\n" + JEDA, sejak)
            self.t.tunggu_menanti()
        self.assertEqual(self.t.pengaturan()[3] & SATU_TOMBOL, 0, "one-key mode again")
        self.t.ketik(b"x")
        self.suruh("tunggu", jawaban=b"status 0\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal afterwards")
