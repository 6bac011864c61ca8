"""The pause on a pseudo-terminal whose own program it is (as xterm -e or
tmux starts it), and on a pipe.

- Echo, a pause that one whole key ends, pressed after the pause's text
  shows, the terminal left as it was found, also after Ctrl-C or Ctrl-\\;
  signals the parent ignores or holds left so; a Ctrl-Z that no shell could
  continue leaving the pause as it was, and a key typed with it; settings
  another process changed, given back, and one-key mode again at a
  SIGCONT; a closed terminal ending it; standard output elsewhere; a
  terminal that is not the controlling one, whose settings stay as they
  are and whose pause is a line; script's window closed at the prompt or
  in the pause; no /proc, where the terminal cannot be opened again.
- On a pipe its writer keeps open: the pause takes the rest of the side's
  line, and waits for its end when it has not come.

Usage: uji_terminal.py PROGRAM [unittest's arguments]
"""
import functools
import itertools
import os
import select
import shlex
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

import jalan_uji
import terminal_semu
import transkrip
from terminal_semu import JEDA, PROGRAM, PROMPT, SATU_TOMBOL, Terminal, baca_pipa


# Run in the new mount namespace: an empty tmpfs over /proc, then the
# program named. Python's own call to mount(2), as a build chroot may have
# no mount(8).
TANPA_PROC = """
import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
if libc.mount(b"none", b"/proc", b"tmpfs", 0, None) != 0:
    sys.exit("mount: " + os.strerror(ctypes.get_errno()))
if os.path.exists("/proc/self"):
    sys.exit("/proc/self is still there")
os.execvp(sys.argv[1], sys.argv[1:])
"""


@functools.cache
def unshare_tanpa_proc():
    """How to start a program in a mount namespace of its own whose /proc
    is an empty folder: (command, None), or (None, why it cannot be). Root
    may unshare the mounts; another user only in a user namespace of its
    own, where the system allows one."""
    sebab = jalan_uji.tanpa("unshare")
    if sebab:
        return None, sebab
    for unshare in (["unshare", "-m"], ["unshare", "-r", "-m"]):
        perintah = [*unshare, sys.executable, "-c", TANPA_PROC]
        coba = subprocess.run([*perintah, "true"], stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                              check=False)
        if coba.returncode == 0:
            return [*perintah, PROGRAM], None
    return None, "unshare -m is not allowed here, nor in a user namespace"


class UjiTerminal(unittest.TestCase):
    def sampai_jeda(self, jawaban=b"5\r", **pilihan):
        """A program on a terminal of its own, answered, in its pause."""
        t = Terminal(**pilihan)
        self.addCleanup(t.tutup)
        self.semula = t.jawab_sampai_jeda(jawaban)
        return t

    def di_terminal_bukan_pengendali(self):
        """A program whose standard input is a terminal that is not its
        controlling one, at its prompt, the terminal's settings noted."""
        t = Terminal(pengendali=False)
        self.addCleanup(t.tutup)
        t.tunggu(PROMPT)
        self.semula = t.pengaturan()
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

    def test_di_prompt_sisi(self):
        # The side's line as a terminal in line mode gives it: one Ctrl-D
        # ends the input, as for cat, and a line not ended takes two; the
        # terminal's own editing and lines pasted at once. Between the
        # pieces typed, the program has read all and waits for more.
        def sesudah(teks):
            return teks.replace(b"\n", b"\r\n")

        lima = sesudah(transkrip.transkrip(5, 20, 25)[len(PROMPT):]).removesuffix(b"\r\n")
        kosong = b"\r\n" + sesudah(transkrip.KOSONG.encode()) + JEDA
        tabel = [("Ctrl-D once", [b"\x04"], b"", kosong, 1),
                 ("Ctrl-D after an empty line", [b"\r", b"\x04"], b"\r\n", kosong, 1),
                 ("a side, then Ctrl-D twice", [b"5\x04", b"\x04"], b"5", lima, 0),
                 ("blanks, then Ctrl-D twice", [b"  \x04", b"\x04"], b"  ", kosong, 1),
                 ("Backspace", [b"9\x7f5\r"], b"9\b \b5\r\n", lima, 0),
                 ("Ctrl-U", [b"123\x155\r"], b"123" + b"\b \b" * 3 + b"5\r\n", lima, 0),
                 ("lines pasted, empty ones first", [b"\r\r5\r7\r"], b"\r\n\r\n5\r\n7\r\n", lima, 0),
                 ("Ctrl-C", [b"\x03"], b"^C", b"", -signal.SIGINT)]
        for nama, potongan, gema, layar, status in tabel:
            with self.subTest(nama):
                t = Terminal()
                self.addCleanup(t.tutup)
                t.tunggu(PROMPT)
                semula = t.pengaturan()
                for i, tombol in enumerate(potongan):
                    if i:
                        t.tunggu_baca()
                        t.tunggu(PROMPT + gema)
                        while select.select([t.induk], [], [], 0)[0]:
                            t.layar += os.read(t.induk, 4096)
                        self.assertEqual(t.layar, PROMPT + gema, "answered before the input ended")
                    t.ketik(tombol)
                # An input that has ended gives the pause no key to wait for.
                if status >= 0 and b"\x04" not in potongan[-1]:
                    t.tunggu(PROMPT + gema + layar)
                    t.tunggu_mode()
                    t.ketik(b"x")
                self.assertEqual(t.selesai(), status)
                self.assertEqual(t.layar, PROMPT + gema + layar + (b"\r\n" if status >= 0 else b""))
                self.assertEqual(t.pengaturan(), semula)
                self.assertEqual(t.belum_dibaca(), 0, "what is left for the shell")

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

    def test_kunci_sinyal(self):
        # One-key mode reads Ctrl-C, Ctrl-\ and Ctrl-Z as bytes, and sends
        # their signals itself, by the keys the settings found give them:
        # moved (stty intr ^G), the usual byte is a key like any other, and
        # under the shell's -isig each is a key. Typed while the pause waits
        # for the key, and in the key's rest (behind an x). Ctrl-C and
        # Ctrl-\ end the program by their signal, with the terminal as
        # found; Ctrl-Z, with no shell that could continue the program,
        # stops nothing, and the pause goes on until a key.
        kunci = [(termios.VINTR, signal.SIGINT, b"\x03", b"\x07"), (termios.VQUIT, signal.SIGQUIT, b"\x1c", b"\x02"),
                 (termios.VSUSP, signal.SIGTSTP, b"\x1a", b"\x19")]

        def pindahkan(mode):
            for tanda, _, _, baru in kunci:
                mode[6][tanda] = baru

        def tanpa_isig(mode):
            mode[3] &= ~termios.ISIG
        for (_, sinyal, biasa, baru), saat in itertools.product(kunci, (b"", b"x")):
            # How the settings give the keys, what is typed, and whether it is the signal's.
            baris = [("as usual", None, biasa, True), ("moved", pindahkan, baru, True),
                     ("moved", pindahkan, biasa, False), ("-isig", tanpa_isig, biasa, False)]
            for nama_cara, atur, ketik, bersinyal in baris:
                with self.subTest(f"{signal.Signals(sinyal).name}, {nama_cara}, {ketik!r} "
                                  f"{'in the key' if saat else 'for the key'}"):
                    t = self.sampai_jeda(atur=atur)
                    t.ketik(saat + ketik)
                    if not bersinyal:
                        self.selesai_dengan_terminal_semula(t)  # a key, or a paste of two
                    elif sinyal != signal.SIGTSTP:
                        self.assertEqual(t.selesai(), -sinyal)
                        self.assertEqual(t.pengaturan(), self.semula)
                    elif saat:
                        self.selesai_dengan_terminal_semula(t)  # the key's, at once
                    else:
                        self.masih_menunggu(t, "Ctrl-Z ended the pause")
                        t.ketik(b"x")
                        self.selesai_dengan_terminal_semula(t)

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

    def test_ctrl_z_dan_tombol_sekaligus_tanpa_shell(self):
        # Ctrl-Z and a key in one write, where no shell could continue the
        # program: the key, behind the Ctrl-Z, is kept, and ends the pause.
        t = self.sampai_jeda()
        t.ketik(b"\x1ax")
        self.selesai_dengan_terminal_semula(t)
        self.assertEqual(t.layar.count(JEDA), 1, "the pause was shown again")

    def test_pengaturan_diubah_orang_lain(self):
        # Another process changes one setting during the pause. In the
        # foreground the pause gives back the settings as found, whatever
        # became of them. A SIGCONT (fg, or kill -CONT) makes it look: each
        # field that is not its own brings one-key mode back, and the text.
        def ubah(mode, lflag=0, iflag=0, cc=None):
            mode[3] |= lflag
            mode[0] |= iflag
            if cc is not None:
                mode[6][cc[0]] = cc[1]
            return mode

        tabel = [("ECHO", {"lflag": termios.ECHO}), ("IXON", {"iflag": termios.IXON}),
                 ("VINTR", {"cc": (termios.VINTR, b"\x07")})]
        for nama, ubahan in tabel:
            for sigcont in (False, True):
                with self.subTest(nama, sigcont=sigcont):
                    t = self.sampai_jeda()
                    satu_tombol = t.pengaturan()
                    termios.tcsetattr(t.anak, termios.TCSANOW, ubah(t.pengaturan(), **ubahan))
                    if sigcont:
                        sejak = len(t.layar)
                        t.proses.send_signal(signal.SIGCONT)
                        t.tunggu(b"\r\n" + JEDA, sejak)
                        self.assertEqual(t.pengaturan(), satu_tombol, "one-key mode again")
                    t.ketik(b"x")
                    self.selesai_dengan_terminal_semula(t)
                    self.doCleanups()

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

    def test_keluaran_ke_berkas_terminal_ditutup(self):
        # persegi > hasil.txt, and the window closed in the pause, its
        # hang-up ignored: the output is not the terminal, so nothing of it
        # was lost. Status 0, and the file ends with the pause's line end.
        with tempfile.TemporaryFile() as keluar:
            t = Terminal(keluar=keluar, abaikan=(signal.SIGHUP,))
            self.addCleanup(t.tutup)
            t.tunggu_menanti("jawaban")
            t.ketik(b"5\r")
            t.tunggu_mode()
            t.tunggu_menanti()
            t.putus()
            self.assertEqual(t.proses.wait(timeout=30), 0)
            keluar.seek(0)
            self.assertEqual(keluar.read(), transkrip.transkrip(5, 20, 25))

    def test_terminal_bukan_pengendali(self):
        # Standard input a terminal that is not the program's controlling
        # one: a shell may have it, so its settings are never changed, and
        # the pause is a line, as typed. A stop and a continue from outside
        # leave it waiting.
        t = self.di_terminal_bukan_pengendali()
        t.ketik(b"5\r")
        t.tunggu(JEDA)
        t.tunggu_baca()
        self.assertEqual(t.pengaturan(), self.semula, "the terminal in the pause")
        t.proses.send_signal(signal.SIGSTOP)
        t.proses.send_signal(signal.SIGCONT)
        t.ketik(b"x")
        t.tunggu_baca()
        t.ketik(b"\r")
        self.selesai_dengan_terminal_semula(t)
        self.assertTrue(t.layar.endswith(JEDA + b"x\r\n\r\n"), t.layar)  # the line echoed, as the terminal does

    def test_bukan_pengendali_yang_diketik_sebelum_jeda_tetap(self):
        # There nothing is flushed: a second line typed with the side is
        # the pause's, which ends as soon as its text shows.
        t = self.di_terminal_bukan_pengendali()
        t.ketik(b"5\rx\r")
        t.tunggu(JEDA)
        self.selesai_dengan_terminal_semula(t)
        self.assertTrue(t.layar.endswith(JEDA + b"\r\n"), t.layar)

    # Where the program cannot start without /proc at all (a sanitizer's
    # run time and qemu-user read it themselves), the build leaves this
    # out: PERSEGI_TANPA_PROC=0.
    if os.environ.get("PERSEGI_TANPA_PROC") != "0":
        def test_tanpa_proc(self):
            # No /proc: the terminal cannot be opened again, and the pause reads
            # standard input itself, in one-key mode with VMIN 0. One key ends
            # it, and the terminal is as found.
            perintah, sebab = unshare_tanpa_proc()
            if sebab:
                self.skipTest(sebab)
            t = self.sampai_jeda(perintah=perintah)
            self.assertEqual(t.pengaturan()[6][termios.VMIN], 0, "VMIN in the pause without /proc")
            self.masih_menunggu(t, "the pause did not wait for a key")
            t.ketik(b"x")
            self.selesai_dengan_terminal_semula(t)
            self.assertTrue(t.layar.endswith(JEDA + b"\r\n"), t.layar)

    def test_jendela_script_ditutup(self):
        # Under script, whose window is closed: script sends the program one
        # end of input and waits for it. At the side's prompt that ends the
        # input, and the pause waits for no key from an input that has
        # ended; in the pause it is the key.
        jalan_uji.perlu(self, "script")
        for nama, jawaban in (("at the side's prompt", None), ("in the pause", b"5\r")):
            with self.subTest(nama):
                t = Terminal(["script", "-q", "-c", shlex.quote(PROGRAM), "/dev/null"])
                self.addCleanup(t.tutup)
                t.tunggu(PROMPT)
                if jawaban:
                    t.ketik(jawaban)
                    t.tunggu(JEDA)  # shown once what was typed before it is dropped
                t.putus()
                try:
                    t.proses.wait(timeout=30)  # a hang guard: script ends once the program has
                except subprocess.TimeoutExpired:
                    self.fail(f"script and the program outlived the window: {keturunan(t.proses.pid)}")


def keturunan(pid, semua=None):
    """The processes below `pid`: pid -> (state, command)."""
    semua = semua or terminal_semu.semua_proses()
    hasil = {}
    for anak, (perintah, kolom) in semua.items():
        if int(kolom[1]) == pid:
            hasil[anak] = (kolom[0], perintah)
            hasil.update(keturunan(anak, semua))
    return hasil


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
