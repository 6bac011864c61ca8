"""Every order of events in the pause, explored over the hold library
(kait.cpp) instead of picked by hand.

For each scenario (the program as a shell's job, under sh -c, in a pipe
to cat, and after a Ctrl-Z and fg), a plain run first tells every call the
pause makes (PERSEGI_KAIT_CATAT). Then each order holds the program at one
of those calls, delivers an event there (a key, a key's rest, SIGTSTP
sent to the job as kill -TSTP %1 does, Ctrl-Z typed, SIGCONT, fg, bg,
SIGTERM, SIGHUP, the terminal closed, another reader taking the key, the
shell changing the settings), lets it go, and drives the run to its end
as a shell and a person would: fg for a stop, a key for a wait. Depth 2
holds it again at a later call of that run's own sequence for a second
event. A Ctrl-Z typed is what the terminal's settings make it then: with
ISIG, SIGTSTP for the group in front and what was typed ahead dropped;
without (one-key mode), a byte, the program's to read and stop its group
with later (its kill, in the log), or the shell's. After each order:

- the terminal's settings are as found, or as the shell gave them at a fg
  after a stop, or wrote after the program's last change;
- the status is the key's 0, the ending signal's, or 1 for a terminal
  closed during the pause (a pipe's reader may be gone then too: SIGPIPE);
- it ended by a key only where one was typed; it never took a byte typed
  for the shell nor changed the shell's own settings while the shell had
  the terminal; stopped as a shell's job of its own, it had given the
  terminal back as found; it never spun (CPU time against its life); no
  fg left it stopped, but in the window HACKING.md names (a SIGCONT
  between the look for it and the raise of SIGTSTP);
- where the job's stop came of a Ctrl-Z the program read, the shell that
  saw it found the terminal given back, not in one-key mode (under sh -c
  sh stops at the program's kill, and at a hold after it the shell has
  seen that before the program goes on).

The normal suite runs depth 1 whole, every order of depth 2 that begins
with a Ctrl-Z (sent or typed) or bg at the wait for the key and steps
back, and a sample of the rest of depth 2 chosen by a seeded hash;
PERSEGI_JELAJAH=penuh runs the whole of depth 2 instead of the sample. Faults of the program not yet
mended stand in DIKETAHUI: the orders they explain are told, not failed.

Usage: uji_jelajah.py PROGRAM [unittest's arguments]; PERSEGI_KAIT_PUSTAKA
names the library.
"""
import collections
import fcntl
import hashlib
import multiprocessing
import os
import select
import shlex
import shutil
import signal
import socket
import sys
import termios
import time
import traceback
import unittest

import terminal_semu
from terminal_semu import JEDA, KAIT, PROGRAM, SINYAL_UJI

if not KAIT:
    raise SystemExit("PERSEGI_KAIT_PUSTAKA names no library to hold the program with")

PENUH = os.environ.get("PERSEGI_JELAJAH") == "penuh"
SAMPEL = 2000  # orders of depth 2 in the normal suite
BENIH = 34  # the sample's seed, so that a failure can be run again
KUNCI = b"x"
SISA = b"[A"  # the rest of a key, as an arrow's after its Esc
UNTUK_SHELL = b"abc\r"  # typed for the shell whenever it has the terminal
BATAS_URUTAN = 30.0  # seconds one order may take before it counts as stuck
SEPI = 0.15  # seconds without a word from the program before /proc is looked at

SKENARIO = ("shell", "sh -c", "pipa", "sesudah berhenti")
KEJADIAN = ("tombol", "sisa", "SIGTSTP", "Ctrl-Z", "SIGCONT", "fg", "bg", "SIGTERM", "SIGHUP", "tutup",
            "pembaca lain", "stty")
CTRL_Z = b"\x1a"
# The calls on the terminal and the signals, whose first and last bound the
# pause in a run's calls (kait.cpp holds these, and read, write and fflush,
# standard output's write, too).
SINYAL_DAN_TERMINAL = {"tcgetattr", "tcsetattr", "tcgetpgrp", "sigprocmask", "pthread_sigmask", "sigpending",
                       "sigtimedwait", "ppoll", "raise", "kill"}


def panggilan_di(hasil, urutan):
    """The call at `urutan` of a run's log, and the one before it."""
    log = {p[0]: p for p in hasil["log"]}
    return log.get(urutan), log.get(urutan - 1)


def dari_latar(hasil):
    """A Ctrl-Z (under sh -c its shell takes the terminal at once) or bg
    while the program is held just after its look at the foreground and
    before it changes the settings: it changes them from the background,
    where SIGTTOU held lets the change through (one-key mode with TCSAFLUSH
    drops what was typed for the shell, the settings given back replace the
    shell's own)."""
    return any(k in ("SIGTSTP", "bg") and (p := panggilan_di(hasil, i)[0]) and p[1] in ("tcsetattr", "tcgetattr")
               for i, k in hasil["diantar"] + [(i, "SIGTSTP") for i in hasil["ctrl_z_isig"]])


def ctrl_z_dari_luar(hasil):
    """Where a SIGTSTP reached the job as it is: sent to it, or Ctrl-Z
    typed where the terminal made it a signal."""
    return sorted([i for i, k in hasil["diantar"] if k == "SIGTSTP"] + hasil["ctrl_z_isig"])


def henti_sebelum_ambil_alih(hasil):
    """A Ctrl-Z after the pause has noted the settings and before it takes
    the signals over: it stops at SIGTSTP's own action, and what the shell
    gives it at fg (its stty meanwhile) is not what it gives back at the
    end, but the settings noted before the stop."""
    mulai = [p[0] for p in hasil["log"] if p[1] in SINYAL_DAN_TERMINAL]
    for i in ctrl_z_dari_luar(hasil):
        sebelum = [p for p in hasil["log"] if mulai and mulai[0] <= p[0] < i]
        if any(p[1] == "tcgetattr" for p in sebelum) and not any(
                p[1] in ("sigprocmask", "pthread_sigmask") for p in sebelum):
            return any(k2 == "stty" for _, k2 in hasil["diantar"])
    return False


# Faults the explorer found in the program, handed over to be mended: the
# orders that show them are told, not failed. Each is a shape of libc calls
# and the faults it leads to; one that no order shows any more is told too,
# to be dropped here.
DIKETAHUI = {
    "one-key mode set or given back from the background": (
        dari_latar, ("the shell read", "the shell's own settings", "the terminal ends")),
    "a Ctrl-Z between the settings noted and the signals taken over": (
        henti_sebelum_ambil_alih, ("the terminal ends",)),
}


def diketahui(hasil):
    """The known faults this order's faults all come from, or None where
    one of its faults is none of theirs."""
    nama = [n for n, (cocok, _) in DIKETAHUI.items() if cocok(hasil)]
    jenis = tuple(j for n in nama for j in DIKETAHUI[n][1])
    return nama if nama and all(salah.startswith(jenis) for salah in hasil["salah"]) else None


def pekerja():
    """How many orders run at once: most of each waits (a key's rest, a
    tenth of a second), so several per processor."""
    return max(2, min(16, 4 * len(os.sched_getaffinity(0))))


# The shell in miniature, leader of the terminal's session, run in a fork
# of the explorer. It starts the job, tells each change of the job's state
# (its own children only, as bash sees a job under sh -c), and does what it
# is told, one command a line: a reply "ok ..." to each.
def cangkang(budak, perintah_r, jawab_w, argv_job, env_job, jenis):
    os.setsid()
    fcntl.ioctl(budak, termios.TIOCSCTTY, 0)
    for fd in (0, 1, 2):
        os.dup2(budak, fd)
    for sinyal in SINYAL_UJI:
        signal.signal(sinyal, signal.SIG_DFL)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    signal.signal(signal.SIGHUP, signal.SIG_IGN)  # the terminal closed: the shell stays, to tell the end
    signal.pthread_sigmask(signal.SIG_SETMASK, [])
    bangun_r, bangun_w = os.pipe()
    os.set_blocking(bangun_w, False)
    signal.set_wakeup_fd(bangun_w)
    signal.signal(signal.SIGCHLD, lambda *_: None)
    signal.signal(signal.SIGTSTP, lambda *_: None)  # a shell's Ctrl-Z at its prompt stops nothing: told
    untuk_anak = termios.tcgetattr(0)
    sendiri = termios.tcgetattr(0)  # readline's at the prompt: a key at a time, no echo
    sendiri[3] &= ~(termios.ICANON | termios.ECHO)
    sendiri[6][termios.VMIN], sendiri[6][termios.VTIME] = 1, 0
    jawab = os.fdopen(jawab_w, "w", buffering=1)

    def mulai(argv, masuk, keluar, kelompok):
        pid = os.fork()
        if pid == 0:
            try:
                os.setpgid(0, kelompok)
                if kelompok == 0:
                    os.tcsetpgrp(0, os.getpgrp())
                for sinyal in (signal.SIGTTOU, signal.SIGHUP, signal.SIGCHLD, signal.SIGPIPE, signal.SIGXFSZ):
                    signal.signal(sinyal, signal.SIG_DFL)  # Python ignores SIGPIPE and SIGXFSZ
                signal.set_wakeup_fd(-1)
                os.dup2(masuk, 0)
                os.dup2(keluar, 1)
                os.execve(argv[0], argv, env_job if argv[0] != shutil.which("cat") else env_bersih)
            finally:
                os._exit(127)
        try:
            os.setpgid(pid, kelompok or pid)
        except (PermissionError, ProcessLookupError):
            pass  # the child has done it, and run the program already
        return pid

    env_bersih = {n: v for n, v in env_job.items() if not n.startswith(("LD_PRELOAD", "PERSEGI_KAIT"))}
    if jenis == "pipa":
        baca, tulis = os.pipe()
        utama = mulai(argv_job, 0, tulis, 0)
        anak = {utama: "jalan", mulai([shutil.which("cat")], baca, 1, utama): "jalan"}
        os.close(baca)
        os.close(tulis)
    else:
        utama = mulai(argv_job, 0, 1, 0)
        anak = {utama: "jalan"}
    kelompok = utama
    jawab.write(f"mulai {utama}\n")
    status, cpu, dikabarkan = None, 0.0, "jalan"

    def lihat():
        nonlocal status, cpu, dikabarkan
        while True:
            try:
                pid, st, pakai = os.wait4(-1, os.WNOHANG | os.WUNTRACED | os.WCONTINUED)
            except ChildProcessError:
                break
            if pid == 0:
                break
            if os.WIFSTOPPED(st):
                anak[pid] = "berhenti"
            elif os.WIFCONTINUED(st):
                anak[pid] = "jalan"
            else:
                anak[pid] = "selesai"
                if pid == utama:
                    status = os.waitstatus_to_exitcode(st)
                    cpu = pakai.ru_utime + pakai.ru_stime
        hidup = [k for k in anak.values() if k != "selesai"]
        kini = "selesai" if not hidup else "berhenti" if all(k == "berhenti" for k in hidup) else "jalan"
        if kini != dikabarkan:
            dikabarkan = kini
            if kini == "berhenti":  # with the local modes it finds, which a shell saves for the job
                try:
                    kini += f" {termios.tcgetattr(0)[3]}"
                except termios.error:
                    pass
            jawab.write(f"keadaan {kini} {status} {cpu}\n" if kini == "selesai" else f"keadaan {kini}\n")

    def coba(*langkah):
        for f, *argumen in langkah:
            try:
                f(*argumen)
            except (OSError, termios.error):
                pass  # the terminal gone, the job ended

    masukan = b""
    while True:
        siap = select.select([perintah_r, bangun_r], [], [])[0]
        if bangun_r in siap:
            if signal.SIGTSTP in os.read(bangun_r, 4096):
                jawab.write("ctrl-z\n")
            lihat()
        if perintah_r not in siap:
            continue
        potongan = os.read(perintah_r, 4096)
        if not potongan:
            os._exit(0)
        masukan += potongan
        while b"\n" in masukan:
            baris, masukan = masukan.split(b"\n", 1)
            kata = baris.decode().split()
            balasan = ""
            if kata[0] == "ambil":
                coba((os.tcsetpgrp, 0, os.getpgrp()))
            elif kata[0] == "sendiri":
                coba((termios.tcsetattr, 0, termios.TCSANOW, sendiri))
            elif kata[0] == "fg":
                coba((termios.tcsetattr, 0, termios.TCSANOW, untuk_anak), (os.tcsetpgrp, 0, kelompok),
                     (os.killpg, kelompok, signal.SIGCONT))
            elif kata[0] == "bg":
                coba((os.tcsetpgrp, 0, os.getpgrp()), (os.killpg, kelompok, signal.SIGCONT))
            elif kata[0] == "stty":  # stty -echoctl, for the jobs from now on
                untuk_anak[3] &= ~termios.ECHOCTL
                coba((termios.tcsetattr, 0, termios.TCSANOW, untuk_anak))
            elif kata[0] == "kirim":
                coba((os.killpg, kelompok, signal.Signals[kata[1]]))
            elif kata[0] == "baca":  # what was typed for it, at its prompt: that many bytes, or a second
                coba((termios.tcsetattr, 0, termios.TCSANOW, sendiri))
                dibaca, akhir = b"", time.monotonic() + 1.0
                os.set_blocking(0, False)
                while time.monotonic() < akhir:
                    if select.select([0], [], [], 0.01 if len(dibaca) < int(kata[1]) else 0)[0]:
                        try:
                            dibaca += os.read(0, 64)
                            continue
                        except OSError:
                            break
                    if len(dibaca) >= int(kata[1]):
                        break
                os.set_blocking(0, True)
                balasan = dibaca.hex()
            lihat()
            jawab.write(f"ok {balasan}\n")


class Urutan:
    """One run of a scenario, held at the calls `tahanan` names (global
    index -> event), driven to its end. What it saw: `log` (the calls, as
    (index, name, count, argument)), `salah` (the faults), `jendela` (a
    window HACKING.md names), `akhir` (the end state)."""

    def __init__(self, skenario, tahanan=None):
        self.skenario = skenario
        self.tahanan = dict(tahanan or {})
        self.log = []
        self.salah = []
        self.jendela = []
        self.diantar = []  # (index, event), as delivered
        self.ctrl_z_isig = []  # Ctrl-Z typed where the terminal made it a signal for the job
        self.ctrl_z_dibaca = []  # Ctrl-Z read as a byte, at the program's kill of its group
        self.layar = b""
        self.akhir = ("never ended",)
        self.mulai_jeda = None  # in the plain run of "sesudah berhenti": the first index after fg

    # -- what the run is made of

    def jalankan(self):
        self.induk, self.budak = os.openpty()
        self.kami, kait_anak = socket.socketpair()
        os.set_inheritable(kait_anak.fileno(), True)
        env = dict(os.environ, LD_PRELOAD=KAIT, PERSEGI_KAIT=",".join(f"#{i}" for i in self.tahanan),
                   PERSEGI_KAIT_FD=str(kait_anak.fileno()), PERSEGI_KAIT_CATAT="1",
                   ASAN_OPTIONS="verify_asan_link_order=0")
        if self.skenario == "sh -c":
            awalan = " ".join(f"{n}={shlex.quote(env[n])}" for n in
                              ("LD_PRELOAD", "PERSEGI_KAIT", "PERSEGI_KAIT_FD", "PERSEGI_KAIT_CATAT"))
            argv = [shutil.which("sh"), "-c", f"{awalan} {shlex.quote(PROGRAM)}; exit $?"]
            env = {n: v for n, v in env.items() if not n.startswith(("LD_PRELOAD", "PERSEGI_KAIT"))}
        else:
            argv = [PROGRAM]
        perintah_r, self.perintah_w = os.pipe()
        self.jawab_r, jawab_w = os.pipe()
        self.semula = termios.tcgetattr(self.budak)
        self.untuk_anak = self.semula
        self.diharapkan = self.semula
        self.shell = os.fork()
        if self.shell == 0:
            try:
                os.close(self.induk)
                os.close(self.perintah_w)
                os.close(self.jawab_r)
                self.kami.close()
                cangkang(self.budak, perintah_r, jawab_w, argv, env, self.skenario)
            finally:
                os._exit(1)
        kait_anak.close()
        os.close(perintah_r)
        os.close(jawab_w)
        self.dari_shell = b""
        try:
            self.kemudi()
        finally:
            self.bereskan()
        return self

    def bereskan(self):
        os.close(self.perintah_w)  # the shell ends at the end of its commands
        for pid in self.sisa_proses():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        os.waitpid(self.shell, 0)
        for fd in (self.jawab_r, self.budak, self.induk):
            if fd is not None:
                os.close(fd)
        self.kami.close()

    def sisa_proses(self):
        """The job's processes still there, when a fault left them behind."""
        if self.pid_job is None:
            return []
        return [pid for pid, (_, kolom) in terminal_semu.semua_proses().items()
                if int(kolom[2]) == self.pid_job and kolom[0] != "Z"]

    # -- talking to the shell and the program

    def suruh(self, perintah):
        os.write(self.perintah_w, perintah.encode() + b"\n")
        while True:
            baris = self.baris_shell(blok=True)
            if baris.startswith("ok"):
                return baris[3:]

    def baris_shell(self, blok=False):
        while b"\n" not in self.dari_shell:
            if not blok and not select.select([self.jawab_r], [], [], 0)[0]:
                return None
            potongan = os.read(self.jawab_r, 4096)
            if not potongan:
                raise AssertionError("the shell in miniature ended")
            self.dari_shell += potongan
        baris, self.dari_shell = self.dari_shell.split(b"\n", 1)
        baris = baris.decode()
        if baris.startswith("keadaan"):
            self.kabar_job(baris.split()[1:])
        elif baris.startswith("ctrl-z"):
            self.ctrl_z_shell += 1
        elif baris.startswith("mulai"):
            self.pid_job = int(baris.split()[1])
        return baris

    def kabar_job(self, kata):
        self.keadaan_job = kata[0]
        if kata[0] == "selesai":
            self.status = int(kata[1])
            if self.skenario == "sh -c" and self.status > 128:
                self.status = 128 - self.status  # sh's $? of a program a signal ended
            self.cpu = float(kata[2])
        elif kata[0] == "berhenti":
            self.berhenti_belum_dijawab = True
            self.henti_diketik_belum_dilihat = False
            self.lokal_saat_berhenti = int(kata[1]) if len(kata) > 1 else None

    def pid_program(self):
        if self.skenario != "sh -c":
            return self.pid_job
        try:
            with open(f"/proc/{self.pid_job}/task/{self.pid_job}/children", encoding="utf-8") as anak:
                daftar = anak.read().split()
        except OSError:
            return None
        return int(daftar[0]) if daftar else None

    def keadaan_program(self):
        """The program's state letter as /proc shows it, or None once gone."""
        pid = self.pid_program()
        if pid is None:
            return None
        try:
            with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as stat:
                isi = stat.read()
        except OSError:
            return None
        return isi[isi.rindex(")") + 2]

    def ketik(self, bita):
        if self.induk is not None:
            os.write(self.induk, bita)

    def antrean(self):
        jumlah = bytearray(4)
        try:
            fcntl.ioctl(self.budak, termios.FIONREAD, jumlah)
        except OSError:
            return 0
        return int.from_bytes(jumlah, sys.byteorder)

    def pengaturan(self):
        try:
            return termios.tcgetattr(self.budak)
        except termios.error:
            return None

    def kanonik(self):
        try:
            return termios.tcgetattr(self.budak)[3] & termios.ICANON != 0
        except termios.error:
            return True

    def job_di_depan(self):
        # Asked through the master: the terminal is not the explorer's own.
        try:
            return self.induk is not None and os.tcgetpgrp(self.induk) == self.pid_job
        except OSError:
            return False

    def ketik_diterima(self, bita):
        """Types `bita` and waits until the terminal has taken them in (it
        does so a moment after the write), so that whatever the program
        does next finds them there: by the count of the input, or in line
        mode by their echo."""
        if self.induk is None:
            return
        sejak, sebelum = len(self.layar), self.antrean()
        self.ketik(bita)
        mode = self.pengaturan()
        if mode is None:
            return
        akhir = time.monotonic() + 5
        if mode[3] & termios.ICANON == 0:
            while self.antrean() < sebelum + len(bita) and time.monotonic() < akhir:
                time.sleep(0.0005)
        elif mode[3] & termios.ECHO:
            while bita not in self.layar[sejak:] and time.monotonic() < akhir:
                if select.select([self.induk], [], [], 0.01)[0]:
                    self.baca_layar()

    def tunggu_antrean(self, jumlah):
        """Until the line discipline has taken what was typed (it does so a
        moment after the write); not counted in line mode."""
        akhir = time.monotonic() + 5
        while self.antrean() < jumlah and not self.kanonik() and time.monotonic() < akhir:
            time.sleep(0.0005)

    # -- the events

    def antar(self, urutan, kejadian):
        self.diantar.append((urutan, kejadian))
        pid = self.pid_program()
        if kejadian in ("tombol", "sisa"):
            bita = KUNCI if kejadian == "tombol" else SISA
            if self.induk is not None and not self.job_di_depan():
                self.untuk_shell += bita  # the shell's, which has the terminal
            self.ketik_diterima(bita)
            self.tombol_diketik += 1
        elif kejadian == "SIGTSTP":
            self.ctrl_z_pada.append(urutan)
            self.suruh("kirim SIGTSTP")  # as kill -TSTP %1, to the job
            self.henti_sejak_fg = True
            self.shell_cepat()
        elif kejadian == "Ctrl-Z":
            self.ketik_ctrl_z(urutan)
        elif kejadian in ("SIGCONT", "SIGTERM", "SIGHUP"):
            if pid is not None:
                os.kill(pid, signal.Signals[kejadian])  # from outside, to the program alone
            if kejadian != "SIGCONT":
                self.boleh.add(-signal.Signals[kejadian])
        elif kejadian == "fg":
            self.fg(urutan)
        elif kejadian == "bg":
            self.periksa_untuk_shell()
            self.suruh("bg")
            self.henti_sejak_fg = True
            self.shell_punya = True
            self.ketik_untuk_shell()
        elif kejadian == "tutup":
            if self.induk is not None:
                self.baca_layar()
                os.close(self.induk)
                self.induk = None
                self.boleh.update({1} if self.skenario != "pipa" else {0, -signal.SIGPIPE})
                self.untuk_shell = b""
        elif kejadian == "pembaca lain":
            if self.job_di_depan() and not self.kanonik() and self.induk is not None:
                if self.antrean() == 0:
                    self.ketik(KUNCI)
                    self.tombol_diketik += 1
                    self.tunggu_antrean(1)
                if self.antrean():
                    dibaca = os.read(self.budak, self.antrean())
                    # No key of the program's if it read none since its
                    # wait; a Ctrl-Z taken is no key, nor is its stop to come.
                    if dibaca.replace(CTRL_Z, b"") and not self.kunci_dibaca_sejak_tunggu(urutan):
                        self.tombol_diketik -= 1
        elif kejadian == "stty":
            self.insiden.append(("stty", urutan, self.job_di_depan()))
            self.suruh("stty")
            self.tulis(self.untuk_anak_berubah())
            if self.mode_shell is not None:
                self.mode_shell = self.untuk_anak_berubah()
            self.untuk_anak = self.untuk_anak_berubah()  # as the shell's own copy has it now

    def ketik_ctrl_z(self, urutan):
        """Ctrl-Z typed. Where the terminal's settings have ISIG, the line
        discipline sends SIGTSTP to the group in front and drops what was
        typed ahead (no NOFLSH); where they have not (the program's one-key
        mode), it is a byte like any other: the program's, which reads it
        and stops itself (its kill, told in the log), or the shell's."""
        mode = self.pengaturan()
        if self.induk is None or mode is None:
            return
        if mode[3] & termios.ISIG == 0:
            if not self.job_di_depan():
                self.untuk_shell += CTRL_Z
            self.ketik_diterima(CTRL_Z)
            return
        if mode[3] & termios.NOFLSH == 0:
            # All the shell has not read yet, what the line discipline has
            # not taken in yet too.
            self.untuk_shell = b""
            if self.antrean() and self.job_di_depan() and not self.kunci_dibaca_sejak_tunggu(urutan):
                self.tombol_diketik -= 1  # its key, typed ahead, dropped
        di_depan = self.job_di_depan()
        self.ketik(CTRL_Z)
        if di_depan:
            self.ctrl_z_pada.append(urutan)
            self.ctrl_z_isig.append(urutan)
            self.henti_sejak_fg = True
            self.shell_cepat()
        else:
            # The shell's group: a shell takes no stop from its terminal.
            # Until it has come, so that nothing changes the settings
            # before the line discipline has acted on them.
            sebelum, akhir = self.ctrl_z_shell, time.monotonic() + 5
            while self.ctrl_z_shell == sebelum and time.monotonic() < akhir:
                if self.baris_shell() is None:
                    select.select([self.jawab_r], [], [], 0.01)
            if self.ctrl_z_shell == sebelum:
                self.salah.append(f"a Ctrl-Z typed at #{urutan} never reached the shell in front")

    def kunci_dibaca_sejak_tunggu(self, urutan):
        """Whether the program has read a key from the terminal since it
        last waited for one, before the call at `urutan`."""
        tunggu = max((p[0] for p in self.log if p[1] == "ppoll" and p[3] == -1), default=0)
        return any(p[1] == "read" and p[3] != 0 and tunggu < p[0] < urutan for p in self.log)

    def tulis(self, mode):
        """The shell wrote `mode` to the terminal, after the program's calls
        so far (before the held one)."""
        sudah = self.ditahan_di - 1 if self.ditahan_di is not None else self.log[-1][0] if self.log else 0
        self.insiden.append(("tulis", sudah, mode))

    def sendiri(self):
        """The shell's own settings at its prompt, as it sets them (cangkang)."""
        mode = [list(x) if isinstance(x, list) else x for x in self.semula]
        mode[3] &= ~(termios.ICANON | termios.ECHO)
        mode[6][termios.VMIN], mode[6][termios.VTIME] = 1, 0
        return mode

    def untuk_anak_berubah(self):
        berubah = [list(x) if isinstance(x, list) else x for x in self.semula]
        berubah[3] &= ~termios.ECHOCTL
        return berubah

    def shell_cepat(self):
        """After a Ctrl-Z, the shell as quick as it can be: while the program
        is still held, it has seen its job stop (under sh -c, sh stops at
        once) and taken the terminal back, or the program holds the signal."""
        akhir = time.monotonic() + 5
        while time.monotonic() < akhir:
            while self.baris_shell() is not None:
                pass
            if self.berhenti_belum_dijawab:
                self.shell_ambil()
                return
            if self.skenario != "sh -c" and self.tertunda(signal.SIGTSTP):
                return
            select.select([self.jawab_r], [], [], 0.001)

    def tertunda(self, sinyal):
        try:
            with open(f"/proc/{self.pid_program()}/status", encoding="utf-8") as status:
                return any(b.startswith(("SigPnd", "ShdPnd")) and int(b.split()[1], 16) & (1 << (sinyal - 1))
                           for b in status)
        except (OSError, TypeError):
            return True  # gone

    def shell_ambil(self):
        """The shell takes the terminal back, with its own settings, and
        something is typed for it."""
        if self.induk is not None and not self.shell_punya:
            # The job is the program alone: stopped, it has given the
            # terminal back as it found it (but where the shell changed it).
            if (self.skenario in ("shell", "sesudah berhenti") and self.keadaan_program() == "T"
                    and not any(k == "stty" for _, k in self.diantar) and self.pengaturan() != self.semula):
                self.salah.append(f"stopped with the terminal not as found: {self.pengaturan()}")
            self.suruh("ambil")
            self.suruh("sendiri")
            self.tulis(self.sendiri())
            self.mode_shell = self.sendiri()
            self.ketik_untuk_shell()
        self.shell_punya = True

    def ketik_untuk_shell(self):
        if self.induk is not None and not self.job_di_depan():
            self.ketik(UNTUK_SHELL)
            self.untuk_shell += UNTUK_SHELL.replace(b"\r", b"\n")

    def periksa_untuk_shell(self):
        """What was typed for the shell is still there for it, all of it."""
        if self.mode_shell is not None and self.induk is not None and self.pengaturan() != self.mode_shell:
            self.salah.append(f"the shell's own settings changed while it had the terminal: {self.pengaturan()}")
        self.mode_shell = None
        if not self.untuk_shell or self.induk is None:
            self.untuk_shell = b""
            return
        dibaca = bytes.fromhex(self.suruh(f"baca {len(self.untuk_shell)}").strip())
        self.tulis(self.sendiri())
        # A key typed for the program and left unread stays before them.
        if not dibaca.endswith(self.untuk_shell) and self.induk is not None:
            self.salah.append(f"the shell read {dibaca!r} of {self.untuk_shell!r} typed for it")
        self.untuk_shell = b""

    def fg(self, urutan=None):
        self.periksa_untuk_shell()
        if self.keadaan_program() == "T":
            self.insiden.append(("ambil", self.untuk_anak))  # what the shell gives a stopped job it keeps
        self.suruh("fg")
        self.tulis(self.untuk_anak)
        self.shell_punya = False
        self.berhenti_belum_dijawab = False
        self.henti_diketik_belum_dilihat = False
        self.fg_pada = urutan if urutan is not None else self.log[-1][0] if self.log else 0
        self.henti_sejak_fg = False
        self.sudah_fg = True

    # -- driving the run

    def baca_layar(self):
        while self.induk is not None and select.select([self.induk], [], [], 0)[0]:
            try:
                potongan = os.read(self.induk, 4096)
            except OSError:
                return
            if not potongan:
                return
            self.layar += potongan

    def baca_kait(self):
        """The calls told since the last look; holds each held one for its event."""
        ada = False
        while select.select([self.kami], [], [], 0)[0]:
            potongan = self.kami.recv(65536)
            if not potongan:
                break
            self.dari_kait += potongan
            while b"\n" in self.dari_kait:
                baris, self.dari_kait = self.dari_kait.split(b"\n", 1)
                kata = baris.decode().split()
                panggilan = (int(kata[0]), kata[1], int(kata[2]), int(kata[3]))
                self.log.append(panggilan)
                ada = True
                if panggilan[1] == "ppoll" and panggilan[3] == -1:
                    self.tombol_diminta = True  # the wait for a key, with no time limit
                if len(kata) > 4 and kata[4] == "tahan":
                    self.baca_layar()
                    self.ditahan_di = panggilan[0]
                    if self.henti_diketik_belum_dilihat and self.skenario == "sh -c":
                        self.shell_cepat()  # sh stopped at the program's kill
                    self.antar(panggilan[0], self.tahanan[panggilan[0]])
                    self.ditahan_di = None
                    self.kami.send(b"x")
                if panggilan[1] == "kill" and panggilan[3] == signal.SIGTSTP:
                    # A Ctrl-Z read as a byte: the program stops its group
                    # itself, after what was delivered at this call.
                    self.ctrl_z_pada.append(panggilan[0])
                    self.ctrl_z_dibaca.append(panggilan[0])
                    self.henti_sejak_fg = True
                    self.henti_diketik_belum_dilihat = True
        return ada

    def kemudi(self):
        self.pid_job = None
        self.keadaan_job = "jalan"
        self.status = None
        self.cpu = 0.0
        self.dari_kait = b""
        self.boleh = set()  # the statuses an ending event allows
        self.untuk_shell = b""
        self.tombol_diminta = False
        self.tombol_diketik = 0  # keys typed and not taken by another reader
        self.insiden = []  # what changes the settings expected at the end, in order
        self.ditahan_di = None
        self.ctrl_z_pada = []  # where each Ctrl-Z came: before that call
        self.ctrl_z_shell = 0  # those the shell in front was sent
        self.lokal_saat_berhenti = None  # the local modes the shell found at the job's last stop
        self.henti_diketik_belum_dilihat = False  # the program has stopped its group, the shell not yet seen it
        self.shell_punya = False  # the shell has taken the terminal since the last fg
        self.mode_shell = None  # its own settings then, which nobody else may change
        self.berhenti_belum_dijawab = False
        self.henti_sejak_fg = False
        self.sudah_fg = False
        self.fg_pada = None
        self.ctrl_z_awal = self.skenario == "sesudah berhenti"
        while self.pid_job is None:
            self.baris_shell(blok=True)
        mulai = time.monotonic()
        self.ketik(b"5\r")  # the answer, held by the terminal until read
        sepi_sejak = time.monotonic()
        while self.keadaan_job != "selesai":
            if time.monotonic() - mulai > BATAS_URUTAN:
                self.salah.append(f"never ended: program {self.keadaan_program()}, "
                                  f"last calls {self.log[-5:]}, CPU {self.detak()}")
                return
            siap = select.select([self.kami, self.jawab_r] + ([self.induk] if self.induk is not None else []),
                                 [], [], SEPI)[0]
            if self.induk in siap:
                self.baca_layar()
            ada = self.baca_kait() if self.kami in siap else False
            while self.baris_shell() is not None:
                ada = True
            if ada:
                sepi_sejak = time.monotonic()
            if self.keadaan_job == "selesai":
                break
            if self.berhenti_belum_dijawab:
                self.jawab_berhenti()
            elif time.monotonic() - sepi_sejak > SEPI and self.keadaan_program() == "T":
                # Stopped, and its shell never told: under sh -c the job's
                # sh runs on while the program stopped in the background.
                self.berhenti_belum_dijawab = True
                sepi_sejak = time.monotonic()
            elif self.tombol_diminta and self.job_di_depan() and self.induk is not None:
                if self.ctrl_z_awal:
                    self.tombol_diminta = self.ctrl_z_awal = False
                    self.henti_sejak_fg = True
                    self.ctrl_z_pada.append(self.log[-1][0] + 1)
                    self.suruh("kirim SIGTSTP")
                elif self.antrean() != 0:
                    self.tombol_diminta = False  # a key is there already
                elif self.menunggu_tombol():
                    self.tombol_diminta = False
                    self.ketik(KUNCI)  # it waits, and takes it at once
                    self.tombol_diketik += 1
            elif (time.monotonic() - sepi_sejak > 2 * SEPI and self.log and self.log[-1][1] == "ppoll"
                  and self.log[-1][3] == -1 and self.kanonik() and self.job_di_depan()):
                self.garis_tanpa_tombol()
                sepi_sejak = time.monotonic()
        # The calls told before the end.
        self.baca_kait()
        self.baca_layar()
        self.umur = time.monotonic() - mulai
        self.nilai()

    def jawab_berhenti(self):
        """The job stopped: the shell takes the terminal back with its own
        settings, something is typed for it, and once the program itself
        has stopped, fg."""
        # Its calls up to the stop, its kill of its group among them, may
        # still wait in the socket, told before the shell's word.
        self.baca_kait()
        if self.keadaan_job == "selesai" or not self.berhenti_belum_dijawab:
            return
        if self.sudah_fg and not self.henti_sejak_fg and self.keadaan_program() == "T":
            self.tinggal_berhenti()  # (a pipe's cat may be told stopped late, the program ended)
        self.lihat_berhenti_diketik()
        self.shell_ambil()
        akhir = time.monotonic() + 5
        while self.keadaan_program() not in ("T", "Z", None) and time.monotonic() < akhir:
            if select.select([self.kami], [], [], 0.002)[0]:
                self.baca_kait()
            while self.baris_shell() is not None:
                pass
            if self.keadaan_job == "selesai" or not self.berhenti_belum_dijawab:
                return  # ended, or an event's fg came meanwhile
        self.berhenti_belum_dijawab = False
        if self.mulai_jeda is None and self.skenario == "sesudah berhenti" and not self.tahanan:
            self.mulai_jeda = self.log[-1][0] + 1
        self.fg()

    def lihat_berhenti_diketik(self):
        """A stop that only a Ctrl-Z the program read can have made: the
        shell that saw it found the terminal given back (ISIG on), never
        one-key mode, which it would save as the job's."""
        fg = self.fg_pada or 0
        sebab = [i for i in self.ctrl_z_pada if i >= fg] + [i for i, k in self.diantar if k == "bg" and i >= fg]
        lokal = self.lokal_saat_berhenti
        if sebab and set(sebab) <= set(self.ctrl_z_dibaca) and lokal is not None and lokal & termios.ISIG == 0:
            self.salah.append(f"the shell saw the job stop on the Ctrl-Z read at #{sebab[-1]} "
                              f"with one-key mode on the terminal (local modes {lokal:#x})")

    def garis_tanpa_tombol(self):
        """It waits for a key in line mode, where a key is none until Enter:
        settings changed while it waited, which nothing tells it of (a
        signal makes it look), are the window named in HACKING.md. Changed
        before it waited, it should have seen them. Enter ends it."""
        ubah = [u for u, k in self.diantar if k in ("stty", "fg")]
        tunggu = {p[0] for p in self.log if p[1] == "ppoll" and p[3] == -1}
        if ubah and ubah[-1] in tunggu:
            self.jendela.append(f"settings changed at the wait #{ubah[-1]}: line mode until Enter")
        else:
            self.salah.append(f"waits for a key in line mode, one-key mode never taken again; "
                              f"calls since the change: {[p for p in self.log if p[0] >= (ubah or [0])[-1]][:8]}")
        self.ketik(b"\r")
        self.tombol_diketik += 1

    def menunggu_tombol(self):
        """Whether the program waits in that wait for a key, as /proc shows
        it, rather than being about to (a signal pending then ends the wait
        before it begins, and the key would come before or after that by
        chance). Gives up, false, once the call has returned."""
        terakhir, akhir = len(self.log), time.monotonic() + 2
        while time.monotonic() < akhir:
            pid = self.pid_program()
            try:
                with open(f"/proc/{pid}/stat", encoding="utf-8", errors="replace") as stat:
                    isi = stat.read()
                with open(f"/proc/{pid}/syscall", encoding="utf-8") as panggilan:
                    argumen = panggilan.read().split()
            except (OSError, TypeError):
                return False
            keadaan = isi[isi.rindex(")") + 2]
            if keadaan == "S" and argumen[2:4] == ["0x1", "0x0"]:
                return True
            if keadaan not in "RS":
                return False  # stopped, or gone
            if select.select([self.kami], [], [], 0.0005)[0]:
                self.baca_kait()
            if len(self.log) != terakhir:
                return False
        return False

    def tinggal_berhenti(self):
        """Stopped again after fg, with no stop sent since: a fault, but in
        the window named, a SIGCONT between the look for it (sigpending)
        and the raise of SIGTSTP, which discards it: the Ctrl-Z came, the
        program looked, then fg, then the raise."""
        fg = self.fg_pada or 0
        sejak = [p for p in self.log if p[0] >= fg]
        pertama = next((p for p in sejak if p[1] in ("sigpending", "raise")), None)
        ctrl_z = max((i for i in self.ctrl_z_pada if i < fg), default=None)
        dilihat = ctrl_z is not None and any(p[1] == "sigpending" and ctrl_z < p[0] < fg for p in self.log)
        if pertama is not None and pertama[1] == "raise" and pertama[3] == signal.SIGTSTP and dilihat:
            self.jendela.append(f"fg at #{self.fg_pada} lost, before {pertama[1]}:{pertama[2]}")
        else:
            self.salah.append(f"stopped again after the fg at #{self.fg_pada}; calls since: {sejak[:8]}")

    def detak(self):
        pid = self.pid_program()
        try:
            return terminal_semu.detak(pid)[0] if pid else None
        except OSError:
            return None

    def nilai(self):
        """The invariants, and the end state."""
        boleh = set(self.boleh) or {0}
        akhir_jeda = max((p[0] for p in self.log if p[1] in SINYAL_DAN_TERMINAL), default=0)
        if any(k == "tutup" and i > akhir_jeda for i, k in self.diantar):
            boleh.add(0)  # closed after the pause and its line end
        if self.status not in boleh:
            self.salah.append(f"status {self.status}, not {sorted(boleh)}")
        if self.status == 0 and not self.boleh and self.tombol_diketik <= 0:
            self.salah.append("ended with status 0, and no key was typed")
        if self.cpu > 0.1 + self.umur / 4:
            self.salah.append(f"{self.cpu:.2f} s of CPU in {self.umur:.2f} s: it spun")
        for insiden in self.insiden:
            if insiden[0] == "ambil":
                self.diharapkan = insiden[1]
            elif insiden[0] == "stty" and insiden[2]:
                # Changed in front while the program has not taken the
                # terminal (no one-key mode set yet), or has given it back
                # (line mode set, or a stop since, at which it gives back or
                # leaves a shell's settings): they are what it finds next,
                # unless it sets one-key mode from what it found first
                # without looking again. Changed while it has the terminal,
                # they are someone else's, and it gives back what it found.
                sebelum = [p for p in self.log if p[0] < insiden[1] and (
                    p[1] == "tcsetattr" or (p[1] == "raise" and p[3] in (signal.SIGTSTP, signal.SIGTTIN)))]
                punya = sebelum and sebelum[-1][1] == "tcsetattr" and sebelum[-1][3] < 10
                nanti = next((p for p in self.log if p[0] >= insiden[1] and p[1] in ("tcgetattr", "tcsetattr")),
                             None)
                if not punya and (nanti is None or nanti[1] == "tcgetattr"):
                    self.diharapkan = self.untuk_anak_berubah()
        # What the shell wrote after the program's last change stays.
        terakhir = max((p[0] for p in self.log if p[1] == "tcsetattr"), default=0)
        tulis = [i for i in self.insiden if i[0] == "tulis"]
        if tulis and tulis[-1][1] >= terakhir:
            self.diharapkan = tulis[-1][2]
        terminal = "hilang"
        if self.induk is not None:
            kini = termios.tcgetattr(self.budak)
            if kini == self.diharapkan:
                terminal = "diubah shell" if self.diharapkan != self.semula else "semula"
            else:
                terminal = "lain"
                self.salah.append(f"the terminal ends {kini}, not {self.diharapkan}")
        self.akhir = (self.status, terminal, self.layar.count(JEDA), sum(1 for b in self.jendela))

    def ringkas(self):
        """What a worker sends back: picklable."""
        return {"skenario": self.skenario, "tahanan": self.tahanan, "log": self.log, "salah": self.salah,
                "jendela": self.jendela, "akhir": self.akhir, "mulai_jeda": self.mulai_jeda,
                "diantar": self.diantar, "ctrl_z_isig": self.ctrl_z_isig, "ctrl_z_dibaca": self.ctrl_z_dibaca}


def rentang_jeda(log, sejak=0):
    """The calls of the pause in a run's log: from the first call on the
    terminal or the signals at or after `sejak` to the last one. Learnt
    from the calls alone, not from their counts. (The line end after it is
    written inside stdio, where nothing holds it.)"""
    # The side's read looks at the terminal's mode too: the pause begins
    # after the results' last write before the signals are taken over.
    awal = 0
    alih = [i for i, p in enumerate(log) if p[0] >= sejak and p[1] in ("sigprocmask", "pthread_sigmask")]
    if alih:
        tulis = [i for i, p in enumerate(log[:alih[0]]) if p[0] >= sejak and p[1] == "fflush"]
        awal = tulis[-1] + 1 if tulis else 0
    jeda = [i for i, p in enumerate(log) if i >= awal and p[0] >= sejak and p[1] in SINYAL_DAN_TERMINAL]
    return log[jeda[0]:jeda[-1] + 1] if jeda else []


def satu(pesanan):
    """One order. Where the explorer itself fails (its shell in miniature
    once ended under a loaded CI, cause not yet found), the order runs once
    more, and the report counts it; a second failure is the order's."""
    skenario, tahanan = pesanan
    gagal_dulu = None
    for _ in range(2):
        urutan = Urutan(skenario, tahanan)
        try:
            hasil = urutan.jalankan().ringkas()
            hasil["diulang"] = gagal_dulu
            return hasil
        except Exception:  # the explorer's own fault, told as this order's
            if gagal_dulu is None:
                gagal_dulu = traceback.format_exc().strip().splitlines()[-1]
                continue
            urutan.salah.append("the explorer failed: " + traceback.format_exc())
    hasil = urutan.ringkas()
    hasil["diulang"] = gagal_dulu
    return hasil


def jalankan_semua(pesanan, kolam):
    return list(kolam.imap_unordered(satu, pesanan, chunksize=1))


class UjiJelajah(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.kolam = multiprocessing.get_context("fork").Pool(pekerja())
        cls.polos = {}
        cls.hasil_satu = []
        cls.urutan_jeda = {}

    @classmethod
    def tearDownClass(cls):
        cls.kolam.close()
        cls.kolam.join()

    def laporkan(self, nama, hasil):
        akhir = collections.Counter(tuple(h["akhir"]) for h in hasil)
        jendela = [h for h in hasil if h["jendela"]]
        print(f"\n{nama}: {len(hasil)} orders run, {len(akhir)} distinct end states, "
              f"{len(jendela)} in a window HACKING.md names", file=sys.stderr)
        for keadaan, kali in sorted(akhir.items(), key=lambda x: -x[1]):
            print(f"  {kali:6d} x (status, terminal, pause shown, windows) = {keadaan}", file=sys.stderr)
        diketik = [h for h in hasil if any(k == "Ctrl-Z" for _, k in h["diantar"])]
        if diketik:
            print(f"  Ctrl-Z typed in {len(diketik)} orders: a signal in {sum(1 for h in diketik if h['ctrl_z_isig'])}, "
                  f"read by the program in {sum(1 for h in diketik if h['ctrl_z_dibaca'])}", file=sys.stderr)
        jenis_jendela = collections.Counter(j.split(":")[0].split(" at ")[0] for h in hasil for j in h["jendela"])
        for jenis, kali in jenis_jendela.items():
            print(f"  window: {jenis}: {kali} orders", file=sys.stderr)
        diulang = [h for h in hasil if h.get("diulang")]
        if diulang:
            print(f"  run again after the explorer's own failure: {len(diulang)} orders, e.g. "
                  f"{self.urutan_teks(diulang[0])}: {diulang[0]['diulang']}", file=sys.stderr)
        tahu = collections.defaultdict(list)
        for h in hasil:
            for nama in (diketahui(h) or []) if h["salah"] else []:
                tahu[nama].append(h)
        for nama in DIKETAHUI:
            contoh = "; ".join(self.urutan_teks(h) for h in tahu[nama][:3])
            print(f"  known fault, to be mended in the program: {nama}: {len(tahu[nama])} orders"
                  + (f", e.g. {contoh}" if contoh else " (none here; one that no depth shows is to be dropped "
                                                    "from DIKETAHUI)"), file=sys.stderr)
        salah = [h for h in hasil if h["salah"] and not diketahui(h)]
        if salah:
            baris = [f"{self.urutan_teks(h)} -> {'; '.join(h['salah'])}" for h in salah[:40]]
            self.fail(f"{len(salah)} of {len(hasil)} orders broke an invariant:\n" + "\n".join(baris))

    def urutan_teks(self, h):
        return f"{h['skenario']}: {' then '.join(f'{k} at {self.nama_titik(h, i)}' for i, k in h['diantar'])}"

    @staticmethod
    def nama_titik(hasil, urutan):
        panggilan = next((p for p in hasil["log"] if p[0] == urutan), None)
        return f"#{urutan} ({panggilan[1]}:{panggilan[2]})" if panggilan else f"#{urutan}"

    def polos_semua(self):
        """Each scenario's plain run: its calls, and those of its pause."""
        if not self.polos:
            for h in jalankan_semua([(s, {}) for s in SKENARIO], self.kolam):
                if h["salah"]:
                    self.fail(f"the plain run of {h['skenario']}: {h['salah']}")
                jeda = rentang_jeda(h["log"], h["mulai_jeda"] or 0)
                if not jeda:
                    self.fail(f"the plain run of {h['skenario']} made no call of the pause: {h['log']}")
                type(self).polos[h["skenario"]] = h
                type(self).urutan_jeda[h["skenario"]] = jeda
        return self.polos

    def kedalaman_satu(self):
        if not self.hasil_satu:
            self.polos_semua()
            pesanan = [(s, {p[0]: k}) for s in SKENARIO for p in self.urutan_jeda[s] for k in KEJADIAN]
            type(self).hasil_satu = jalankan_semua(pesanan, self.kolam)
        return self.hasil_satu

    def test_kedalaman_satu(self):
        hasil = self.kedalaman_satu()
        # The held run goes as the plain one did up to the hold.
        for h in hasil:
            (urutan, _), = h["tahanan"].items()
            polos = {p[0]: p[1:] for p in self.polos[h["skenario"]]["log"]}
            dipegang = {p[0]: p[1:] for p in h["log"]}
            if dipegang.get(urutan) != polos.get(urutan):
                h["salah"].append(f"held at {dipegang.get(urutan)}, where the plain run made {polos.get(urutan)}")
        self.laporkan("depth 1", hasil)

    def ruang_dua(self):
        """Depth 2: after each order of depth 1, a second event at each
        later call of that run's own pause."""
        ruang = []
        for h in self.kedalaman_satu():
            (i, k1), = h["tahanan"].items()
            jeda = {p[0] for p in self.urutan_jeda[h["skenario"]]}
            for j in (p[0] for p in rentang_jeda(h["log"], min(jeda)) if p[0] > i):
                ruang.extend((h["skenario"], {i: k1, j: k2}) for k2 in KEJADIAN)
        return ruang

    def test_ctrl_z_lalu_setiap_langkah(self):
        # Of depth 2, every order in which a Ctrl-Z (sent, or typed and
        # read as a byte) or bg comes while the pause waits for the key,
        # and fg, SIGCONT, a second Ctrl-Z or bg at any later call: the
        # stop and its way back, which the states table tells apart step
        # by step. Among them, the window named: a fg between the look for
        # a SIGCONT and the raise of SIGTSTP is lost, and only a second fg
        # goes on.
        ruang = self.ruang_dua()
        tunggu = {(s, p[0]) for s in SKENARIO for p in self.urutan_jeda[s] if p[1] == "ppoll" and p[3] == -1}
        henti = {"fg", "SIGCONT", "SIGTSTP", "Ctrl-Z", "bg"}
        ruang = [(s, t) for s, t in ruang if (s, min(t)) in tunggu and t[min(t)] in ("SIGTSTP", "Ctrl-Z", "bg")
                 and t[max(t)] in henti]
        hasil = jalankan_semua(ruang, self.kolam)
        self.laporkan("depth 2, a Ctrl-Z or bg at the wait, then each step back", hasil)
        hilang = [h for h in hasil if any(j.startswith("fg at") for j in h["jendela"])]
        self.assertTrue(hilang, "no order lost a fg: the window HACKING.md names has closed, say so there")

    def test_ctrl_z_dalam_tombol_lalu_fg(self):
        # Of depth 2, every order in which a Ctrl-Z comes once the key has
        # been read, and fg at any later call: the pause ends, then stops
        # for that Ctrl-Z, and a fg before the stop calls it off. Only a fg
        # between the last look for a SIGCONT and the raise is lost, the
        # window named.
        polos = {s: [p for p in self.polos_semua()[s]["log"] if p[1] == "read" and p[3] != 0] for s in SKENARIO}
        ruang = [(s, t) for s, t in self.ruang_dua()
                 if t[min(t)] in ("SIGTSTP", "Ctrl-Z") and t[max(t)] == "fg" and any(p[0] <= min(t) for p in polos[s])]
        self.laporkan("depth 2, a Ctrl-Z during the key, then fg at each later call", jalankan_semua(ruang, self.kolam))

    def test_kedalaman_dua(self):
        ruang = self.ruang_dua()
        semua = len(ruang)
        if not PENUH:
            # The same orders each time, as far as the runs they come from
            # went the same way: those whose names hash lowest.
            ruang = sorted(ruang, key=lambda p: hashlib.sha256(f"{BENIH} {p[0]} {sorted(p[1].items())}".encode())
                           .digest())[:SAMPEL]
        print(f"\ndepth 2: {len(ruang)} orders of the whole space's {semua}", file=sys.stderr)
        self.laporkan("depth 2" + (" (whole)" if PENUH else f" (sample, seed {BENIH})"),
                      jalankan_semua(ruang, self.kolam))


if __name__ == "__main__":
    terminal_semu.jalankan()
