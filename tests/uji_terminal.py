"""The pause, on a pseudo-terminal and on a pipe.

- On a pseudo-terminal: echo, a pause that waits for one key, and a
  terminal left as it was found, also after Ctrl-C.
- Under an interactive bash with job control: Ctrl-Z in the pause stops the
  program with the terminal as it was found; after fg (also after bg, which
  stops it again) the pause shows again and one unechoed key ends it with
  status 0 and the terminal as it was.
- On a pipe its writer keeps open: the pause waits for one more byte.

Usage: uji_terminal.py PROGRAM
"""
import fcntl
import os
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


class Terminal:
    """A program with a pseudo-terminal as its controlling terminal."""

    def __init__(self, perintah=(PROGRAM,), env=None, abaikan=(), pass_fds=()):
        self.induk, self.anak = os.openpty()
        self.layar = b""

        def jadikan_terminal_pengendali():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            # Whatever this test's own parent ignores (nohup, a job started
            # with &): only what the test asks for is ignored.
            for sinyal in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP, signal.SIGTSTP):
                signal.signal(sinyal, signal.SIG_DFL)
            for sinyal in abaikan:  # as a parent that ignores them would start it
                signal.signal(sinyal, signal.SIG_IGN)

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
        jumlah = bytearray(4)
        fcntl.ioctl(self.anak, termios.FIONREAD, jumlah)
        return int.from_bytes(jumlah, sys.byteorder)

    def selesai(self):
        status = self.proses.wait(timeout=30)
        while select.select([self.induk], [], [], 0.1)[0]:
            self.layar += os.read(self.induk, 4096)
        return status

    def tutup(self):
        if self.proses.poll() is None:
            # A hang-up, so that a shell passes it on to its jobs.
            self.proses.send_signal(signal.SIGHUP)
            try:
                self.proses.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proses.kill()
                self.proses.wait()
        os.close(self.induk)
        os.close(self.anak)


class UjiTerminal(unittest.TestCase):
    def sampai_jeda(self, jawaban=b"5\r", abaikan=()):
        """A program on a terminal of its own, answered, in its pause."""
        t = Terminal(abaikan=abaikan)
        self.addCleanup(t.tutup)
        self.semula = t.jawab_sampai_jeda(jawaban)
        return t

    def selesai_dengan_terminal_semula(self, t):
        self.assertEqual(t.selesai(), 0)
        self.assertEqual(t.pengaturan(), self.semula)
        self.assertEqual(t.belum_dibaca(), 0, "part of the key is left for the shell")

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
        # What one press sends, all at once, as a terminal sends it.
        tabel = [("up arrow", b"\x1b[A"), ("F5", b"\x1b[15~"), ("F1", b"\x1bOP"),
                 ("ctrl+shift+right", b"\x1b[1;6C"), ("Esc alone", b"\x1b"),
                 ("é", "é".encode()), ("€", "€".encode()), ("emoji", "\U0001F600".encode())]
        for nama, tombol in tabel:
            with self.subTest(nama):
                t = self.sampai_jeda()
                t.ketik(tombol)
                self.selesai_dengan_terminal_semula(t)
                self.assertTrue(t.layar.endswith(JEDA + b"\r\n"), t.layar)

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
        t = self.sampai_jeda()
        t.ketik(b"\x03")
        self.assertEqual(t.selesai(), -signal.SIGINT)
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

    def test_sinyal_akhir_dari_luar(self):
        # Sent from outside, as a parent that ignores none of them would.
        for sinyal in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal.Signals(sinyal).name):
                t = self.sampai_jeda()
                t.proses.send_signal(sinyal)
                self.assertEqual(t.selesai(), -sinyal)
                self.assertEqual(t.pengaturan(), self.semula)


# Once the shell has the stopped program back: bg, then wait in the shell
# until the program stops again on its first touch of the terminal. The
# echoed line holds "$((1+1))", only the shell's answer "lagi 2".
BG_SAMPAI_BERHENTI = b'bg; until [[ $(jobs -s) ]]; do sleep 0.1; done; echo "lagi $((1+1))"\r'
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

    def test_ctrl_z_lalu_fg(self):
        program = shlex.quote(PROGRAM)
        # Under sh -c the shell sees sh stop, and may take the terminal back
        # before the program has given its settings back.
        di_bawah_sh = f"sh -c '{program}; echo persegi=$?'"
        # The shell, the command, what is typed and awaited between the stop
        # and fg, and what shows after the key.
        tabel = [("bash, fg at once", BASH, program, [], b""),
                 ("bash, bg, stopped again, then fg", BASH, program, [(BG_SAMPAI_BERHENTI, b"lagi 2\r\n")], b""),
                 ("bash, under sh -c", BASH, di_bawah_sh, [], b"persegi=0\r\n"),
                 ("dash, fg at once", DASH, program, [], b"")]
        for nama, shell, baris_perintah, sebelum_fg, ekor in tabel:
            with self.subTest(nama):
                t = self.mulai_shell(shell)
                t.ketik(baris_perintah.encode() + b"\r")
                semula = t.jawab_sampai_jeda()

                t.ketik(b"\x1a")
                t.tunggu(PS1, t.tunggu(b"Stopped"))
                self.assertEqual(t.pengaturan(), semula, "the terminal while stopped")
                for baris, jawaban in sebelum_fg:
                    sejak = len(t.layar)
                    t.ketik(baris)
                    t.tunggu(jawaban, sejak)
                    self.assertEqual(t.pengaturan(), semula, "the terminal while stopped")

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
    os.setpgid(anak, anak)
except PermissionError:  # the child has done it and run the program already, as shells allow for
    pass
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


class UjiShellMendahului(unittest.TestCase):
    """The shell takes the terminal back before the program has seen its Ctrl-Z."""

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


def baca_sampai_habis(berkas, batas=30.0):
    """Reads a pipe to its end, failing if that takes longer than `batas` seconds."""
    isi = b""
    akhir = time.monotonic() + batas
    while True:
        sisa = akhir - time.monotonic()
        if sisa <= 0 or not select.select([berkas], [], [], sisa)[0]:
            raise AssertionError(f"still waiting after {batas} s; output: {isi!r}")
        if not (potongan := os.read(berkas.fileno(), 4096)):
            return isi
        isi += potongan


class UjiPipa(unittest.TestCase):
    def test_jeda_mengambil_bita_berikutnya(self):
        # The writer keeps the pipe open: the byte after the number, read
        # ahead with it, is the pause's byte, and nothing more is awaited.
        for masukan in (b"5\n", b"5\nx", b"5 lagi\n"):
            with self.subTest(masukan=masukan):
                proses = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
                self.addCleanup(proses.stdout.close)
                self.addCleanup(proses.stdin.close)
                self.addCleanup(lambda p=proses: p.poll() is None and (p.kill(), p.wait()))
                proses.stdin.write(masukan)
                proses.stdin.flush()
                self.assertEqual(baca_sampai_habis(proses.stdout), transkrip.transkrip(5, 20, 25))
                self.assertEqual(proses.wait(timeout=30), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
