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

    def __init__(self, perintah=(PROGRAM,), env=None):
        self.induk, self.anak = os.openpty()
        self.layar = b""

        def jadikan_terminal_pengendali():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proses = subprocess.Popen(list(perintah), stdin=self.anak, stdout=self.anak, stderr=self.anak,
                                       preexec_fn=jadikan_terminal_pengendali, env=env)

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
    def setUp(self):
        self.t = Terminal()
        self.addCleanup(self.t.tutup)
        self.t.tunggu(PROMPT)
        self.semula = self.t.pengaturan()
        self.t.ketik(b"5\r")
        self.t.tunggu(JEDA)

    def test_angka_tergema_dan_jeda_menunggu_satu_tombol(self):
        self.assertEqual(self.t.layar,
                         PROMPT + b"5\r\n\r\n"
                         b"Sisi            = 5\r\n\r\n"
                         b"Keliling        = 20\r\n\r\n"
                         b"Luas            = 25\r\n\r\n" + JEDA)
        time.sleep(0.5)
        self.assertIsNone(self.t.proses.poll(), "the pause did not wait for a key")
        self.t.ketik(b"x")  # one key, no Enter
        self.assertEqual(self.t.selesai(), 0)
        self.assertTrue(self.t.layar.endswith(JEDA + b"\r\n"), self.t.layar)  # the key is not echoed
        self.assertEqual(self.t.pengaturan(), self.semula)

    def test_ctrl_c_memulihkan_terminal(self):
        self.t.ketik(b"\x03")
        self.assertEqual(self.t.selesai(), -signal.SIGINT)
        self.assertEqual(self.t.pengaturan(), self.semula)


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
        # The shell, and what is typed and awaited between the stop and fg.
        tabel = [("bash, fg at once", BASH, []),
                 ("bash, bg, stopped again, then fg", BASH, [(BG_SAMPAI_BERHENTI, b"lagi 2\r\n")]),
                 ("dash, fg at once", DASH, [])]
        for nama, shell, sebelum_fg in tabel:
            with self.subTest(nama):
                t = self.mulai_shell(shell)
                t.ketik(shlex.quote(PROGRAM).encode() + b"\r")
                t.tunggu(PROMPT)
                semula = t.pengaturan()
                t.ketik(b"5\r")
                t.tunggu(JEDA)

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
                self.assertEqual(t.layar[sejak:], b"\r\n" + PS1)  # one key ended it, unechoed
                t.ketik(b'echo "status=$?"\r')
                status = t.tunggu(b"\r\nstatus=", sejak)
                self.assertEqual(t.layar[status:t.tunggu(b"\r\n", status)], b"0\r\n")
                self.assertEqual(t.pengaturan(), semula, "the terminal afterwards")


class UjiPipa(unittest.TestCase):
    def test_jeda_menunggu_bita_berikutnya(self):
        proses = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(proses.stdout.close)
        self.addCleanup(proses.stdin.close)
        self.addCleanup(lambda: proses.poll() is None and (proses.kill(), proses.wait()))
        proses.stdin.write(b"5\n")
        proses.stdin.flush()
        keluaran = b""
        akhir = time.monotonic() + 30
        while JEDA not in keluaran:
            sisa = akhir - time.monotonic()
            if sisa <= 0 or not select.select([proses.stdout], [], [], sisa)[0]:
                self.fail(f"the pause never showed; output: {keluaran!r}")
            potongan = os.read(proses.stdout.fileno(), 4096)
            self.assertTrue(potongan, f"output ended before the pause: {keluaran!r}")
            keluaran += potongan
        time.sleep(0.5)
        self.assertIsNone(proses.poll(), "the pause did not wait for a byte")
        proses.stdin.write(b"x")
        proses.stdin.flush()
        self.assertEqual(proses.wait(timeout=30), 0)
        self.assertEqual(keluaran + proses.stdout.read(), transkrip.transkrip(5, 20, 25))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
