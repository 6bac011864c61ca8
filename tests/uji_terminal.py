"""The pause on a pseudo-terminal whose own program it is (as xterm -e or
tmux starts it), and on a pipe.

- Echo, a pause that one whole key ends, pressed after the pause's text
  shows, the terminal left as it was found, also after Ctrl-C or Ctrl-\\;
  signals the parent ignores or holds left so; a Ctrl-Z that no shell could
  continue leaving the pause as it was; a closed terminal ending it;
  standard output elsewhere, and a terminal that is not the controlling one.
- On a pipe its writer keeps open: the pause takes the rest of the side's
  line, and waits for its end when it has not come.

Usage: uji_terminal.py PROGRAM [unittest's arguments]
"""
import signal
import subprocess
import tempfile
import termios
import time
import unittest

import terminal_semu
import transkrip
from terminal_semu import JEDA, PROGRAM, PROMPT, SATU_TOMBOL, Terminal, baca_pipa


class UjiTerminal(unittest.TestCase):
    def sampai_jeda(self, jawaban=b"5\r", **pilihan):
        """A program on a terminal of its own, answered, in its pause."""
        t = Terminal(**pilihan)
        self.addCleanup(t.tutup)
        self.semula = t.jawab_sampai_jeda(jawaban)
        return t

    def selesai_dengan_terminal_semula(self, t, sisa=0):
        self.assertEqual(t.selesai(), 0)
        self.assertEqual(t.pengaturan(), self.semula)
        self.assertEqual(t.belum_dibaca(), sisa, "what is left for the shell")

    def masih_menunggu(self, t, sebab):
        time.sleep(0.5)  # not a limit: a person's pause before the next key
        self.assertIsNone(t.proses.poll(), sebab)
        t.tunggu_menanti()
        self.assertEqual(t.pengaturan()[3] & SATU_TOMBOL, 0, "one-key mode kept")

    def test_angka_tergema_dan_jeda_menunggu_satu_tombol(self):
        t = self.sampai_jeda()
        self.assertEqual(t.layar,
                         PROMPT + b"5\r\n\r\n"
                         b"Sisi            = 5\r\n\r\n"
                         b"Keliling        = 20\r\n\r\n"
                         b"Luas            = 25\r\n\r\n" + JEDA)
        self.masih_menunggu(t, "the pause did not wait for a key")
        t.ketik(b"x")  # one key, no Enter
        self.selesai_dengan_terminal_semula(t)
        self.assertTrue(t.layar.endswith(JEDA + b"\r\n"), t.layar)  # the key is not echoed

    def test_satu_tombol_utuh(self):
        # What one press sends, as a terminal sends it: all at once, or a
        # few milliseconds apart; and a second press a second later, which
        # is the shell's. Ctrl-S and Ctrl-Q are keys too, not flow control.
        tabel = [("up arrow", [b"\x1b[A"], 0), ("F5", [b"\x1b[15~"], 0), ("F1", [b"\x1bOP"], 0),
                 ("ctrl+shift+right", [b"\x1b[1;6C"], 0), ("Esc alone", [b"\x1b"], 0),
                 ("é", ["é".encode()], 0), ("€", ["€".encode()], 0), ("emoji", ["\U0001F600".encode()], 0),
                 ("Ctrl-S", [b"\x13"], 0), ("Ctrl-Q", [b"\x11"], 0), ("Ctrl-V", [b"\x16"], 0),
                 ("up arrow, 10 ms apart", [b"\x1b", b"[", b"A"], 0.01),
                 ("up arrow, 30 ms apart", [b"\x1b", b"[A"], 0.03), ("two presses", [b"x", b"y"], 1.0)]
        for nama, potongan, antara in tabel:
            with self.subTest(nama):
                kedua = antara >= 1  # left for the shell, and echoed once the terminal is its own
                for _ in range(10):
                    t = self.sampai_jeda()
                    terlama = 0.0
                    for i, tombol in enumerate(potongan):
                        if i:
                            time.sleep(antara)
                        sebelum = time.monotonic()
                        t.ketik(tombol)
                        if i:
                            terlama = max(terlama, time.monotonic() - lalu)
                        lalu = sebelum
                    # The program's tenth of a second starts once it has
                    # read a byte, after that byte's write began; the next
                    # has been written once its write returns. Measured
                    # from the one to the other, however long this test was
                    # kept from running in between, a gap under 90 ms leaves
                    # the kernel 10 ms to pass the byte on. A machine too
                    # busy to keep the gap short tries again.
                    if kedua or terlama < 0.09:
                        break
                    t.ketik(b"x")
                    t.selesai()
                else:
                    self.fail("the machine never kept the gap between a key's bytes under 90 ms")
                self.selesai_dengan_terminal_semula(t, sisa=1 if kedua else 0)
                self.assertTrue(t.layar.endswith(JEDA + b"\r\n" + (b"y" if kedua else b"")), t.layar)

    def test_sisa_baris_jawaban_bukan_tombol(self):
        t = self.sampai_jeda(b"5 x\r")
        self.masih_menunggu(t, "the rest of the answer's line ended the pause")
        t.ketik(b"y")
        self.selesai_dengan_terminal_semula(t)

    def test_yang_diketik_sebelum_jeda_dibuang(self):
        # Typed or pasted with the answer, before the pause shows: dropped,
        # so that the pause waits for a key pressed once the results are on
        # the screen, and nothing of it is left for the shell.
        for nama, jawaban in (("a key", b"5\rx"), ("pasted lines", b"5\r7\r8\r"), ("an arrow", b"5\r\x1b[A")):
            with self.subTest(nama):
                t = self.sampai_jeda(jawaban)
                self.masih_menunggu(t, "what was typed before the pause ended it")
                t.ketik(b"y")
                self.selesai_dengan_terminal_semula(t)

    def test_ctrl_c_memulihkan_terminal(self):
        for nama, kunci, sinyal in (("Ctrl-C", b"\x03", signal.SIGINT), ("Ctrl-\\", b"\x1c", signal.SIGQUIT)):
            with self.subTest(nama):
                t = self.sampai_jeda()
                t.ketik(kunci)
                self.assertEqual(t.selesai(), -sinyal)
                self.assertEqual(t.pengaturan(), self.semula)

    def test_sinyal_yang_diabaikan_tetap_diabaikan(self):
        # The key that would send the signal, and the signal the parent
        # ignores or holds: so does the pause, and the program ends well.
        tabel = [("Ctrl-C ignored", b"\x03", {"abaikan": (signal.SIGINT,)}),
                 ("Ctrl-\\ ignored", b"\x1c", {"abaikan": (signal.SIGQUIT,)}),
                 ("Ctrl-Z ignored", b"\x1a", {"abaikan": (signal.SIGTSTP,)}),
                 ("Ctrl-C held", b"\x03", {"tahan": (signal.SIGINT,)}),
                 ("Ctrl-\\ held", b"\x1c", {"tahan": (signal.SIGQUIT,)})]
        for nama, kunci, pilihan in tabel:
            with self.subTest(nama):
                t = self.sampai_jeda(**pilihan)
                t.ketik(kunci)
                self.masih_menunggu(t, f"{nama} ended the pause")
                self.assertEqual(t.layar.count(JEDA), 1, "the pause was shown again")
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
        # kernel does not stop it: the pause goes on, in one-key mode, and a
        # key typed afterwards ends it. Typed while Ctrl-Z is still handled,
        # as can happen under emulation, it may be echoed, and still ends it.
        t = self.sampai_jeda()
        t.ketik(b"\x1a")
        self.masih_menunggu(t, "Ctrl-Z ended the pause")
        t.ketik(b"x")
        self.selesai_dengan_terminal_semula(t)
        self.assertEqual(t.layar.count(JEDA), 1, "the pause was shown again")

    def test_terminal_ditutup(self):
        # Its window closed while the hang-up is ignored: the pause ends, and
        # the line end that follows it cannot be written.
        t = self.sampai_jeda(abaikan=(signal.SIGHUP,))
        t.putus()
        self.assertEqual(t.proses.wait(timeout=30), 1)

    def test_keluaran_ke_berkas(self):
        # persegi > hasil.txt: the terminal is standard input's, whatever
        # standard output is, and the pause waits on it all the same.
        with tempfile.TemporaryFile() as keluar:
            t = Terminal(keluar=keluar)
            self.addCleanup(t.tutup)
            self.semula = t.pengaturan()
            t.ketik(b"5\r")
            t.tunggu_mode()
            self.masih_menunggu(t, "the pause did not wait for a key")
            t.ketik(b"x")
            self.selesai_dengan_terminal_semula(t)
            keluar.seek(0)
            self.assertEqual(keluar.read(), transkrip.transkrip(5, 20, 25))
        self.assertEqual(t.layar, b"5\r\n", "only the echoed answer on the screen")

    def test_terminal_bukan_pengendali(self):
        # Standard input a terminal that is not the program's controlling
        # one: no job control there, and a stop and a continue from outside
        # leave the pause as it was.
        t = self.sampai_jeda(pengendali=False)
        t.proses.send_signal(signal.SIGSTOP)
        t.proses.send_signal(signal.SIGCONT)
        self.masih_menunggu(t, "a stop and a continue ended the pause")
        t.ketik(b"x")
        self.selesai_dengan_terminal_semula(t)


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
    terminal_semu.jalankan()
