"""The program on a pseudo-terminal: echo, a pause that waits for one key,
and a terminal left as it was found, also after Ctrl-C.

Usage: uji_terminal.py PROGRAM
"""
import fcntl
import os
import select
import signal
import subprocess
import sys
import termios
import time
import unittest

PROGRAM = sys.argv[1]
PROMPT = b"Masukkan sisi   : "
JEDA = b"Tekan sembarang tombol untuk melanjutkan . . . "


class Terminal:
    """A program with a pseudo-terminal as its controlling terminal."""

    def __init__(self):
        self.induk, self.anak = os.openpty()
        self.layar = b""

        def jadikan_terminal_pengendali():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.proses = subprocess.Popen([PROGRAM], stdin=self.anak, stdout=self.anak, stderr=self.anak,
                                       preexec_fn=jadikan_terminal_pengendali)

    def tunggu(self, teks, batas=10.0):
        """Reads the screen until it holds `teks`."""
        akhir = time.monotonic() + batas
        while teks not in self.layar:
            sisa = akhir - time.monotonic()
            if sisa <= 0 or not select.select([self.induk], [], [], sisa)[0]:
                raise AssertionError(f"{teks!r} never showed; screen: {self.layar!r}")
            self.layar += os.read(self.induk, 4096)

    def ketik(self, tombol):
        os.write(self.induk, tombol)

    def pengaturan(self):
        return termios.tcgetattr(self.anak)

    def selesai(self):
        status = self.proses.wait(timeout=10)
        while select.select([self.induk], [], [], 0.1)[0]:
            self.layar += os.read(self.induk, 4096)
        return status

    def tutup(self):
        if self.proses.poll() is None:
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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
