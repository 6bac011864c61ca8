"""The pause, on a pseudo-terminal and on a pipe.

- The program as a terminal's own command (as xterm -e or tmux starts it):
  echo, a pause that one whole key ends, the terminal left as it was found,
  also after Ctrl-C or Ctrl-\\, signals the parent ignores left ignored, a
  Ctrl-Z that no shell could continue leaving the pause as it was, a
  closed terminal ending it.
- Under bash and dash with job control: Ctrl-Z stops the program with the
  terminal as it was found; after fg (also after bg, in whose background it
  leaves the terminal to the shell) the pause shows again and one unechoed
  key ends it with status 0 and the terminal as it was.
- Under a shell in miniature, each order of events a busy machine may bring
  about made certain.
- On a pipe its writer keeps open: the pause takes the rest of the side's
  line, and waits for its end when it has not come.

Usage: uji_terminal.py PROGRAM
"""
import fcntl
import os
import resource
import select
import shlex
import shutil
import signal
import subprocess
import sys
import termios
import time
import unittest

import transkrip

PROGRAM = sys.argv[1]
PROMPT = b"Masukkan sisi   : "
JEDA = b"Tekan sembarang tombol untuk melanjutkan . . . "
PS1 = b"uji$ "
SINYAL_UJI = (signal.SIGINT, signal.SIGQUIT, signal.SIGTSTP, signal.SIGTERM, signal.SIGHUP, signal.SIGCONT,
              signal.SIGTTIN, signal.SIGTTOU, signal.SIGCHLD)


class Terminal:
    """A program with a pseudo-terminal as its controlling terminal."""

    def __init__(self, perintah=(PROGRAM,), env=None, abaikan=(), pass_fds=()):
        self.induk, self.anak = os.openpty()
        self.layar = b""

        def jadikan_terminal_pengendali():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            # Whoever runs the tests may ignore or hold some (a job started
            # with & ignores SIGINT and SIGQUIT): each as a terminal's own
            # program finds it, unless the test means it ignored.
            for sinyal in SINYAL_UJI:
                signal.signal(sinyal, signal.SIG_IGN if sinyal in abaikan else signal.SIG_DFL)
            signal.pthread_sigmask(signal.SIG_SETMASK, [])
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # Ctrl-\ leaves no core behind

        self.proses = subprocess.Popen(list(perintah), stdin=self.anak, stdout=self.anak, stderr=self.anak,
                                       preexec_fn=jadikan_terminal_pengendali, env=env, pass_fds=pass_fds)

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

    def jawab_sampai_jeda(self, jawaban=b"5\r"):
        """Answers the prompt and waits for the pause; returns the settings found before the answer."""
        self.tunggu(PROMPT)
        semula = self.pengaturan()
        self.ketik(jawaban)
        self.tunggu(JEDA)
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

    def selesai(self):
        status = self.proses.wait(timeout=30)
        while select.select([self.induk], [], [], 0.1)[0]:
            self.layar += os.read(self.induk, 4096)
        return status

    def sesi(self):
        """The processes of the terminal's session: pid -> (state, parent, command)."""
        proses = {}
        for nama in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{nama}/stat", encoding="utf-8", errors="replace") as stat:
                    isi = stat.read()
            except OSError:
                continue  # ended meanwhile
            kolom = isi[isi.rindex(")") + 2:].split()  # state, parent, group, session, ...
            if int(kolom[3]) == self.proses.pid:
                proses[int(nama)] = (kolom[0], int(kolom[1]), isi[isi.index("(") + 1:isi.rindex(")")])
        return proses

    def tunggu_berhenti(self, batas=30.0):
        """Waits until the session's last process, the program, has stopped, as a person
        waits for it before typing fg; the shell and an sh -c between are its parents."""
        akhir = time.monotonic() + batas
        while True:
            sesi = self.sesi()
            induk = {orang_tua for _, orang_tua, _ in sesi.values()}
            ujung = [keadaan for pid, (keadaan, _, _) in sesi.items() if pid not in induk and pid != self.proses.pid]
            if ujung and all(keadaan == "T" for keadaan in ujung):
                return
            if time.monotonic() > akhir:
                raise AssertionError(f"the program never stopped; processes: {sesi}; screen: {self.layar!r}")
            time.sleep(0.01)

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


class UjiTerminal(unittest.TestCase):
    def sampai_jeda(self, jawaban=b"5\r", abaikan=()):
        """A program on a terminal of its own, answered, in its pause."""
        t = Terminal(abaikan=abaikan)
        self.addCleanup(t.tutup)
        self.semula = t.jawab_sampai_jeda(jawaban)
        return t

    def selesai_dengan_terminal_semula(self, t, sisa=0):
        self.assertEqual(t.selesai(), 0)
        self.assertEqual(t.pengaturan(), self.semula)
        self.assertEqual(t.belum_dibaca(), sisa, "what is left for the shell")

    def test_angka_tergema_dan_jeda_menunggu_satu_tombol(self):
        t = self.sampai_jeda()
        self.assertEqual(t.layar,
                         PROMPT + b"5\r\n\r\n"
                         b"Sisi            = 5\r\n\r\n"
                         b"Keliling        = 20\r\n\r\n"
                         b"Luas            = 25\r\n\r\n" + JEDA)
        time.sleep(0.5)
        self.assertIsNone(t.proses.poll(), "the pause did not wait for a key")
        t.ketik(b"x")  # one key, no Enter
        self.selesai_dengan_terminal_semula(t)
        self.assertTrue(t.layar.endswith(JEDA + b"\r\n"), t.layar)  # the key is not echoed

    def test_satu_tombol_utuh(self):
        # What one press sends, as a terminal sends it: all at once, or a
        # few milliseconds apart; and a second press a second later, which
        # is the shell's.
        tabel = [("up arrow", [b"\x1b[A"], 0), ("F5", [b"\x1b[15~"], 0), ("F1", [b"\x1bOP"], 0),
                 ("ctrl+shift+right", [b"\x1b[1;6C"], 0), ("Esc alone", [b"\x1b"], 0),
                 ("é", ["é".encode()], 0), ("€", ["€".encode()], 0), ("emoji", ["\U0001F600".encode()], 0),
                 ("up arrow, 10 ms apart", [b"\x1b", b"[A"], 0.01), ("two presses", [b"x", b"y"], 1.0)]
        for nama, potongan, antara in tabel:
            with self.subTest(nama):
                t = self.sampai_jeda()
                for i, tombol in enumerate(potongan):
                    if i:
                        time.sleep(antara)
                    t.ketik(tombol)
                kedua = antara >= 1  # left for the shell, and echoed once the terminal is its own
                self.selesai_dengan_terminal_semula(t, sisa=1 if kedua else 0)
                self.assertTrue(t.layar.endswith(JEDA + b"\r\n" + (b"y" if kedua else b"")), t.layar)

    def test_sisa_baris_jawaban_bukan_tombol(self):
        t = self.sampai_jeda(b"5 x\r")
        time.sleep(0.5)
        self.assertIsNone(t.proses.poll(), "the rest of the answer's line ended the pause")
        t.ketik(b"y")
        self.selesai_dengan_terminal_semula(t)

    def test_tombol_tepat_sesudah_enter(self):
        # Typed before the pause shows: it counts, and no other key is needed.
        t = Terminal()
        self.addCleanup(t.tutup)
        t.tunggu(PROMPT)
        self.semula = t.pengaturan()
        t.ketik(b"5\rx")
        self.selesai_dengan_terminal_semula(t)

    def test_ctrl_c_memulihkan_terminal(self):
        for nama, kunci, sinyal in (("Ctrl-C", b"\x03", signal.SIGINT), ("Ctrl-\\", b"\x1c", signal.SIGQUIT)):
            with self.subTest(nama):
                t = self.sampai_jeda()
                t.ketik(kunci)
                self.assertEqual(t.selesai(), -sinyal)
                self.assertEqual(t.pengaturan(), self.semula)

    def test_sinyal_yang_diabaikan_tetap_diabaikan(self):
        # The key that would send the signal, and the signal the parent ignores.
        tabel = [("Ctrl-C", b"\x03", signal.SIGINT), ("Ctrl-\\", b"\x1c", signal.SIGQUIT),
                 ("Ctrl-Z", b"\x1a", signal.SIGTSTP)]
        for nama, kunci, sinyal in tabel:
            with self.subTest(nama):
                t = self.sampai_jeda(abaikan=(sinyal,))
                t.ketik(kunci)
                time.sleep(0.5)
                self.assertIsNone(t.proses.poll(), f"{nama} ended the pause")
                self.assertEqual(t.layar.count(JEDA), 1, "the pause was shown again")
                self.assertEqual(t.pengaturan()[3] & (termios.ICANON | termios.ECHO), 0, "one-key mode kept")
                t.ketik(b"x")
                self.selesai_dengan_terminal_semula(t)
                self.assertTrue(t.layar.endswith(JEDA + b"\r\n"), t.layar)  # nothing echoed

    def test_sinyal_akhir_dari_luar(self):
        # Sent from outside, as a parent that ignores none of them would.
        for sinyal in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal.Signals(sinyal).name):
                t = self.sampai_jeda()
                t.proses.send_signal(sinyal)
                self.assertEqual(t.selesai(), -sinyal)
                self.assertEqual(t.pengaturan(), self.semula)

    def test_ctrl_z_tanpa_shell(self):
        # Nothing ignores it, but no shell could continue the program, so the
        # kernel does not stop it: the pause goes on, and a key typed
        # afterwards ends it. Typed while Ctrl-Z is still handled, as can
        # happen under emulation, it may be echoed, and still ends it.
        t = self.sampai_jeda()
        t.ketik(b"\x1a")
        time.sleep(0.5)  # not a limit: a person's pause before the next key
        self.assertIsNone(t.proses.poll(), "Ctrl-Z ended the pause")
        t.ketik(b"x")
        self.selesai_dengan_terminal_semula(t)
        self.assertEqual(t.layar.count(JEDA), 1, "the pause was shown again")

    def test_terminal_ditutup(self):
        # Its window closed while the hang-up is ignored: the pause ends, and
        # the line end that follows it cannot be written.
        t = self.sampai_jeda(abaikan=(signal.SIGHUP,))
        t.putus()
        self.assertEqual(t.proses.wait(timeout=30), 1)


# bash gives itself its own terminal settings back when a job stops, dash
# does not: only under dash does the stopped program's terminal show.
BASH = ["bash", "--norc", "--noprofile", "--noediting", "-i"]  # no readline: line mode at the prompt
DASH = ["dash", "-i"]


class UjiKendaliPekerjaan(unittest.TestCase):
    def mulai_shell(self, perintah):
        if shutil.which(perintah[0]) is None:
            self.skipTest(f"no {perintah[0]}")
        env = dict(os.environ, PS1=PS1.decode(), HISTFILE="", TERM="dumb")
        for nama in ("PROMPT_COMMAND", "ENV"):
            env.pop(nama, None)
        t = Terminal(perintah, env)
        self.addCleanup(t.tutup)
        t.tunggu(PS1)
        return t

    def tunggu_shell_tahu_berhenti(self, t, batas=30.0):
        """Waits until the program has stopped and its shell knows it, as a
        person sees it in `jobs` before typing fg: a shell that believes the
        job runs sends fg no SIGCONT."""
        t.tunggu_berhenti()
        akhir = time.monotonic() + batas
        while True:
            sejak = len(t.layar)
            t.ketik(b"jobs\r")
            ujung = t.tunggu(PS1, sejak)  # before t.layar is read: it grows
            if b"Stopped" in t.layar[sejak:ujung]:
                return
            if time.monotonic() > akhir:
                raise AssertionError(f"the shell never saw the program stop; screen: {t.layar!r}")
            time.sleep(0.05)

    def test_ctrl_z_lalu_fg(self):
        program = shlex.quote(PROGRAM)
        # Under sh -c the shell sees sh stop, and may take the terminal back
        # before the program has given its settings back.
        di_bawah_sh = f"sh -c '{program}; echo persegi=$?'"
        # After bg the program leaves the terminal and the screen to the
        # shell, also where it could change them unstopped, and stops again.
        # The echoed line holds "$((1+1))", only the shell's answer "lagi 2".
        bg = [(b"bg\r", PS1), (b'echo "lagi $((1+1))"\r', b"lagi 2\r\n")]
        # The shell, the command, what is typed and awaited between the stop
        # and fg, and what shows after the key.
        tabel = [("bash, fg at once", BASH, program, [], b""),
                 ("bash, bg, then fg", BASH, program, bg, b""),
                 ("bash, under sh -c", BASH, di_bawah_sh, [], b"persegi=0\r\n"),
                 ("dash, fg at once", DASH, program, [], b""),
                 ("dash, SIGTTOU ignored, bg, then fg", DASH, f"trap '' TTOU; {program}", bg, b"")]
        for nama, shell, baris_perintah, sebelum_fg, ekor in tabel:
            with self.subTest(nama):
                t = self.mulai_shell(shell)
                t.ketik(baris_perintah.encode() + b"\r")
                semula = t.jawab_sampai_jeda()

                t.ketik(b"\x1a")
                berhenti = t.tunggu(PS1, t.tunggu(b"Stopped"))
                # A person goes on once the program has stopped, not just its shell.
                t.tunggu_berhenti()
                self.assertEqual(t.pengaturan(), semula, "the terminal while stopped")
                for baris, jawaban in sebelum_fg:
                    sejak = len(t.layar)
                    t.ketik(baris)
                    t.tunggu(jawaban, sejak)
                    self.assertEqual(t.pengaturan(), semula, "the terminal while stopped or in the background")
                self.tunggu_shell_tahu_berhenti(t)
                self.assertNotIn(JEDA, t.layar[berhenti:], "the pause shown before fg")
                self.assertEqual(t.pengaturan(), semula, "the terminal while stopped or in the background")

                sejak = len(t.layar)
                t.ketik(b"fg\r")
                t.tunggu(JEDA, sejak)
                self.assertTrue(t.layar.endswith(b"\r\n" + JEDA), t.layar)  # again, on a line of its own
                self.assertEqual(t.pengaturan()[3] & (termios.ICANON | termios.ECHO), 0, "one-key mode again")

                sejak = len(t.layar)
                t.ketik(b"x")
                t.tunggu(PS1, sejak)
                self.assertEqual(t.layar[sejak:], b"\r\n" + ekor + PS1)  # one key ended it, unechoed
                t.ketik(b'echo "status=$?"\r')
                status = t.tunggu(b"\r\nstatus=", sejak)
                akhir = t.tunggu(b"\r\n", status)  # before t.layar is read: it grows
                self.assertEqual(t.layar[status:akhir], b"0\r\n")
                self.assertEqual(t.pengaturan(), semula, "the terminal afterwards")


# A shell in miniature, leader of the terminal's session, that runs the
# program as a job of its own and takes orders, one per line, from a pipe
# whose descriptor its first argument names. It can do what a shell does,
# in any order, so that each order of events a busy machine may bring about
# can be made certain. It reports on the terminal.
SHELL_KECIL = r"""
import os, signal, sys, termios
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
anak = os.fork()
if anak == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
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
    elif kata[0] == "masak":  # the shell's own settings back, as bash does
        mode = termios.tcgetattr(0)
        mode[3] |= termios.ICANON | termios.ECHO
        termios.tcsetattr(0, termios.TCSANOW, mode)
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
        os.tcsetpgrp(0, anak)
        os.kill(anak, signal.SIGCONT)
"""


class UjiShellKecil(unittest.TestCase):
    """Ctrl-Z under a shell, each order of events made certain: the shell
    taking the terminal back before the program has seen its Ctrl-Z, a
    Ctrl-Z during the key, a second one, keys typed right after it."""

    def setUp(self):
        baca, tulis = os.pipe()
        self.t = Terminal([sys.executable, "-c", SHELL_KECIL, str(baca), PROGRAM], pass_fds=(baca,))
        os.close(baca)
        self.perintah = os.fdopen(tulis, "w")
        self.addCleanup(self.perintah.close)
        self.addCleanup(self.t.tutup)
        self.semula = self.t.jawab_sampai_jeda()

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
        self.assertEqual(self.t.pengaturan()[3] & (termios.ICANON | termios.ECHO), 0, "one-key mode again")
        self.t.ketik(b"x")
        self.suruh("tunggu", jawaban=b"status 0\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal afterwards")

    def test_ctrl_z_dari_latar_belakang(self):
        # Stopped by the Ctrl-Z, not by touching a terminal no longer its own.
        self.suruh("ambil", "kirim SIGTSTP", "tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal while stopped")
        self.fg_lalu_tombol()

    def test_yang_diketik_untuk_shell_tetap_untuk_shell(self):
        # The program has not yet run since the shell took the terminal: what
        # is typed now is the shell's, and touching it stops the program.
        self.suruh("ambil", jawaban=b"terminal diambil\r\n")
        self.t.ketik(b"fg\r")
        self.suruh("tunggu", jawaban=b"berhenti oleh SIGTTIN\r\n")
        self.suruh("baca", jawaban=b"terbaca b'fg\\n'\r\n")
        self.fg_lalu_tombol(jeda_lagi=False)

    def test_fg_sebelum_ctrl_z_sampai(self):
        # Held (as a busy machine may hold it) from before the Ctrl-Z until
        # after fg, whose SIGCONT cancels the stop: the shell's settings, put
        # back meanwhile, give way to one-key mode again.
        self.suruh("kirim SIGSTOP", "tunggu", jawaban=b"berhenti oleh SIGSTOP\r\n")
        self.suruh("ambil", "masak", "kirim SIGTSTP")
        self.fg_lalu_tombol()

    def test_ctrl_z_sesudah_tombol(self):
        # The key has been read; a Ctrl-Z during the rest of its press waits
        # until the terminal is as it was, then stops the program, and the
        # pause is over by then. The key is typed while the program is
        # stopped, so that the moment it is read can be seen.
        self.suruh("kirim SIGSTOP", "tunggu", jawaban=b"berhenti oleh SIGSTOP\r\n")
        self.t.ketik(b"x")
        self.t.tunggu_antrean(1)
        self.suruh("kirim SIGCONT")
        self.t.tunggu_antrean(0)
        self.t.ketik(b"\x1a")
        self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal while stopped")
        self.suruh("fg", "tunggu", jawaban=b"status 0\r\n")
        self.assertEqual(self.t.layar.count(JEDA), 1, "the pause was shown again")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal afterwards")

    def test_ctrl_z_kedua(self):
        for kali in ("first", "second"):
            self.t.ketik(b"\x1a")
            self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
            self.assertEqual(self.t.pengaturan(), self.semula, f"the terminal after the {kali} Ctrl-Z")
            sejak = len(self.t.layar)
            self.suruh("fg")
            self.t.tunggu(b"\r\n" + JEDA, sejak)
        self.t.ketik(b"x")
        self.suruh("tunggu", jawaban=b"status 0\r\n")

    def test_yang_diketik_sesudah_ctrl_z_tetap(self):
        # Typed before the program has given the terminal back: the shell's.
        self.t.ketik(b"\x1aabc\r")
        self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
        self.suruh("ambil", "baca", jawaban=b"terbaca b'abc\\n'\r\n")
        self.fg_lalu_tombol()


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


class UjiPipa(unittest.TestCase):
    def mulai(self, masukan):
        proses = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(proses.stdout.close)
        self.addCleanup(proses.stdin.close)
        self.addCleanup(lambda: proses.poll() is None and (proses.kill(), proses.wait()))
        proses.stdin.write(masukan)
        proses.stdin.flush()
        return proses

    def test_jeda_mengambil_sisa_baris(self):
        # The writer keeps the pipe open: the rest of the side's line, read
        # ahead with it, is the pause's, and nothing more is awaited.
        for masukan in (b"5\n", b"5\nx", b"5 lagi\n"):
            with self.subTest(masukan=masukan):
                proses = self.mulai(masukan)
                self.assertEqual(baca_pipa(proses.stdout), transkrip.transkrip(5, 20, 25))
                self.assertEqual(proses.wait(timeout=30), 0)

    def test_jeda_menunggu_akhir_baris(self):
        proses = self.mulai(b"5 x")
        keluaran = baca_pipa(proses.stdout, sampai=JEDA)
        time.sleep(0.5)
        self.assertIsNone(proses.poll(), "the pause ended before the side's line did")
        proses.stdin.write(b" y\n")
        proses.stdin.flush()
        self.assertEqual(keluaran + baca_pipa(proses.stdout), transkrip.transkrip(5, 20, 25))
        self.assertEqual(proses.wait(timeout=30), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
