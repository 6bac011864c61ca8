"""Orders of events in the pause that timing alone cannot make certain: the
program is held at a chosen call (kait.cpp) while a signal, a key or a
shell acts, then let go. Each order here is one the explorer
(uji_jelajah.py), which holds the program at every call for every event,
cannot reach; each says why. It covers the rest: a fg before and after
the look for it, a Ctrl-Z at the last give-back, a key another reader
took, the terminal closed as it switches and during a key's rest.

- In the background, fg between the look and the stop, and a SIGCONT
  before the terminal: neither needs a second fg.
- A Ctrl-Z as the pause begins, with the shell still letting it have the
  terminal; a SIGCONT the parent ignores.
- A Ctrl-Z, a stop and the end of the terminal during the rest of a key,
  and Ctrl-C, which waits for no rest without a key; signals after the
  pause.
- A SIGCONT at the switch to one-key mode and at the terminal's return.
- The end of the terminal told while writes to it still go through, as
  the kernel shows it a moment before the hang-up, at the key and at its rest.
- Under sh -c in bash with readline and in dash, a Ctrl-Z typed or a
  SIGTSTP to the job right after the key: the shell's own settings stay,
  dash's are given back.

Usage: uji_sela.py PROGRAM [unittest's arguments]; PERSEGI_KAIT_PUSTAKA
names the library.
"""
import os
import shlex
import signal
import subprocess
import unittest

import terminal_semu
import transkrip
from terminal_semu import JEDA, KAIT, PROMPT, PS1, SATU_TOMBOL, Kait, ShellKecil, Terminal
from uji_kendali import BASH_READLINE, PROGRAM_SH, Shell

GAGAL_TULIS = transkrip.GAGAL_TULIS.encode()

# The pause's calls of ppoll: one that lets in what came while the signals
# were held (1), the wait for the key (2), which lets in what came with it
# (3), then the first wait for the rest of the key (4), and each after it.

if not KAIT:
    raise SystemExit("PERSEGI_KAIT_PUSTAKA names no library to hold the program with")


class UjiSelaShellKecil(ShellKecil):
    def ctrl_z_selagi_ditahan(self, titik, perintah):
        """SIGTSTP to the job while the program is held at `titik` (a
        Ctrl-Z before one-key mode, or kill -TSTP %1 in it), the shell's
        `perintah` meanwhile, then the program let go: it stops on that
        signal. Returns the settings the shell left."""
        self.k.tunggu(titik, self.t.layar)
        self.suruh("kirim SIGTSTP")
        self.t.tunggu_tertunda(signal.SIGTSTP)  # before the shell acts
        self.suruh(*perintah, "gema sudah", jawaban=b"sudah\r\n")
        shell = self.t.pengaturan()
        self.k.lepas()
        self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
        return shell

    def test_ctrl_z_bersama_jawaban(self):
        # Kept: the explorer's shell takes the terminal when it sets its
        # own settings; here one sets them and leaves the program in front,
        # and what is counted is the text.
        # Ctrl-Z as the pause begins, held until it has taken over, and the
        # shell quick to set its own settings (and, for bash, to take the
        # terminal): the pause stops on that Ctrl-Z, and touches no terminal
        # that is the shell's. Its text shows once it has the terminal.
        tabel = [("still in the foreground", ["sendiri"], 1), ("terminal taken", ["ambil", "sendiri"], 0)]
        for nama, perintah, jeda in tabel:
            with self.subTest(nama):
                self.mulai("sigprocmask:2", sampai_jeda=False)
                shell = self.ctrl_z_selagi_ditahan("sigprocmask:2", perintah)
                self.assertEqual(self.t.pengaturan(), shell if jeda == 0 else self.semula, "the terminal while stopped")
                self.assertEqual(self.t.layar.count(JEDA), jeda, "the pause's text")
                self.fg_lalu_tombol()
                self.doCleanups()

    def test_fg_di_latar_belakang_tanpa_fg_kedua(self):
        # Kept: the explorer's shell takes the terminal only with bg or at
        # a stop, and its fg always gives the terminal before the SIGCONT;
        # here it takes it alone, and the SIGCONT comes first.
        # In the background, a key read in vain, then the stop on SIGTTIN
        # about to come: fg between the look for a SIGCONT and the stop
        # (the terminal is the program's by then), or a SIGCONT before the
        # terminal, just before the look (fg on its way, the terminal given
        # at the wait that follows). Either way the program does not stop,
        # shows the pause again, and the key typed meanwhile is the key.
        tabel = [("fg before the stop", ["raise:1"]),
                 ("SIGCONT before the terminal", ["sigpending:1", "ppoll:5"])]
        for nama, titik in tabel:
            with self.subTest(nama):
                self.mulai(*titik)
                self.suruh("ambil", "gema sudah", jawaban=b"sudah\r\n")
                self.t.ketik(b"x")
                self.k.tunggu(titik[0], self.t.layar)
                if len(titik) > 1:
                    self.suruh("kirim SIGCONT", "gema sudah", jawaban=b"sudah\r\n")
                    self.k.lepas()
                    self.k.tunggu(titik[1], self.t.layar)
                self.suruh("fg", "gema sudah", jawaban=b"sudah\r\n")
                sejak = len(self.t.layar)
                self.k.lepas()
                self.suruh("tunggu", jawaban=b"status 0\r\n")
                self.assertIn(b"\r\n" + JEDA, self.t.layar[sejak:], "the pause shown again")
                self.assertEqual(self.t.pengaturan(), self.semula, "the terminal afterwards")
                self.doCleanups()

    def test_fg_tepat_sebelum_berhenti_segera_satu_tombol(self):
        # In the background, fg between the look for a SIGCONT and the stop
        # on SIGTTIN (raise 1): the stop is called off, and one-key mode is
        # back by the next round's look (ppoll 6, after that of ppoll 5),
        # not a tenth of a second later, as when nothing could stop it
        # (ppoll 5 would be that sleep).
        self.mulai("raise:1", "ppoll:6")
        self.suruh("ambil", "gema sudah", jawaban=b"sudah\r\n")
        self.t.ketik(b"x")
        self.k.tunggu("raise:1", self.t.layar)
        self.suruh("fg", "gema sudah", jawaban=b"sudah\r\n")
        self.k.lepas()
        self.k.tunggu("ppoll:6", self.t.layar)
        self.assertEqual(self.t.pengaturan()[3] & SATU_TOMBOL, 0, "one-key mode by the round after fg")
        self.k.lepas()
        self.suruh("tunggu", jawaban=b"status 0\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal afterwards")

    def test_sigcont_diabaikan_induk(self):
        # Kept: the explorer runs with the signals as a terminal gives them.
        # The parent ignores SIGCONT; a Ctrl-Z comes with a key, and a
        # SIGCONT (fg) before the program has acted on it: the stop is
        # cancelled, as when nothing ignores SIGCONT, and the key ends the
        # pause.
        self.mulai("ppoll:3", "ppoll:4", abaikan=(signal.SIGCONT,))
        self.t.ketik(b"x")
        self.k.tunggu("ppoll:3", self.t.layar)
        self.suruh("kirim SIGTSTP", "gema sudah", jawaban=b"sudah\r\n")  # as Ctrl-Z, but the key stays
        self.k.lepas()
        self.k.tunggu("ppoll:4", self.t.layar)
        self.suruh("kirim SIGCONT", "gema sudah", jawaban=b"sudah\r\n")
        self.k.lepas()
        self.suruh("tunggu", jawaban=b"status 0\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal afterwards")

    def test_ctrl_z_mengakhiri_tombol(self):
        # Kept: the explorer counts a byte as the shell's once the shell has
        # the terminal; these come right behind the Ctrl-Z, before that.
        # A Ctrl-Z in the rest of the key's press ends it: what is typed
        # after it, within that tenth of a second, is the shell's. One-key
        # mode reads Ctrl-Z as a byte, which the program takes alone.
        self.mulai("ppoll:4")
        self.t.ketik(b"x")
        self.k.tunggu("ppoll:4", self.t.layar)
        self.t.ketik(b"\x1a")
        self.t.ketik(b"abc\r")
        self.t.tunggu_antrean(5)
        self.k.lepas()
        self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
        self.assertEqual(self.t.pengaturan(), self.semula, "the terminal while stopped")
        self.suruh("ambil", "baca", jawaban=b"terbaca b'abc\\n'\r\n")
        self.suruh("fg", "tunggu", jawaban=b"status 0\r\n")

    def test_berhenti_di_tengah_tombol(self):
        # Kept: SIGSTOP is none of the explorer's events.
        # Stopped and continued between an arrow's Esc and the rest of it:
        # the rest is still the same key, and nothing is left for the shell.
        self.mulai("ppoll:4", "ppoll:5")
        self.t.ketik(b"\x1b")
        self.k.tunggu("ppoll:4", self.t.layar)
        self.suruh("kirim SIGSTOP", "tunggu", jawaban=b"berhenti oleh SIGSTOP\r\n")
        self.suruh("kirim SIGCONT", "gema sudah", jawaban=b"sudah\r\n")
        self.k.lepas()
        self.k.tunggu("ppoll:5", self.t.layar)
        self.t.ketik(b"[A")
        self.t.tunggu_antrean(2)
        self.k.lepas()
        self.suruh("tunggu", jawaban=b"status 0\r\n")
        self.assertEqual(self.t.belum_dibaca(), 0, "what is left for the shell")

    def test_terminal_diambil_shell_sebelum_dikembalikan(self):
        # A Ctrl-Z during the key, and the shell takes the terminal back
        # before the program could give it back: from the background the
        # program gives back only settings nobody has changed since. A
        # shell that did not set its own (dash) gets the terminal as it was.
        # Kept for dash: the explorer's shell is bash's kind, which sets its
        # own (under sh -c it pins that those stay).
        self.mulai("ppoll:4")
        self.t.ketik(b"x")
        self.ctrl_z_selagi_ditahan("ppoll:4", ["ambil"])
        self.assertEqual(self.t.pengaturan(), self.semula)

    def test_sinyal_sesudah_jeda(self):
        # Kept: the explorer's events come while the program runs, never
        # while it is stopped, and its terminal has no tostop.
        # The pause over, then stopped by the Ctrl-Z that came during the
        # key: what comes next has the signals' own actions. SIGTERM ends the
        # program without touching the terminal; continued in the background
        # (bg) with tostop set, its last line end waits for fg.
        tabel = [("SIGTERM, then SIGCONT", False, ["kirim SIGTERM", "kirim SIGCONT"], b"status -15\r\n"),
                 ("bg, tostop", True, ["ambil", "kirim SIGCONT"], b"berhenti oleh SIGTTOU\r\n")]
        for nama, tostop, perintah, jawaban in tabel:
            with self.subTest(nama):
                self.mulai("ppoll:4", tostop=tostop)
                self.t.ketik(b"x")
                self.k.tunggu("ppoll:4", self.t.layar)
                self.t.ketik(b"\x1a")
                self.k.lepas()
                self.suruh("tunggu", jawaban=b"berhenti oleh SIGTSTP\r\n")
                self.suruh("ambil", "sendiri", "gema sudah", jawaban=b"sudah\r\n")
                shell = self.t.pengaturan()
                self.suruh(*perintah, "tunggu", jawaban=jawaban)
                self.assertEqual(self.t.pengaturan(), shell, "the shell's terminal")
                self.assertNotIn(JEDA + b"\r\n", self.t.layar, "a line end from the background")
                self.doCleanups()


class UjiSelaTerminal(unittest.TestCase):
    def test_sinyal_saat_terminal_berganti(self):
        # Kept: on a terminal of its own, no shell's job, and what is
        # counted is the text and its line ends, which the explorer does
        # not judge.
        # A signal while the terminal switches to one-key mode or back: the
        # pause shows once, with its line ends whole, and the terminal ends
        # as it was found.
        tabel = [("SIGCONT into one-key mode", "tcsetattr:1", signal.SIGCONT, 0),
                 ("SIGCONT as the terminal is given back", "tcsetattr:2", signal.SIGCONT, 0),
                 ("SIGTERM as the terminal is given back", "tcsetattr:2", signal.SIGTERM, -signal.SIGTERM)]
        for nama, titik, sinyal, status in tabel:
            with self.subTest(nama):
                k = Kait(titik)
                self.addCleanup(k.tutup)
                t = Terminal(env=dict(os.environ, **k.env), pass_fds=k.pass_fds)
                self.addCleanup(t.tutup)
                semula = t.pengaturan()
                t.tunggu(PROMPT)
                t.ketik(b"5\r")
                if titik == "tcsetattr:2":
                    t.tunggu(JEDA)
                    t.tunggu_menanti()
                    t.ketik(b"x")
                k.tunggu(titik, t.layar)
                t.proses.send_signal(sinyal)
                k.lepas()
                if titik == "tcsetattr:1":
                    t.tunggu(JEDA)
                    t.tunggu_mode()
                    t.tunggu_menanti()
                    t.ketik(b"x")
                self.assertEqual(t.selesai(), status)
                self.assertEqual(t.pengaturan(), semula)
                self.assertEqual(t.layar.count(JEDA), 1, "the pause shown again")
                self.assertTrue(t.layar.endswith(b"= 25\r\n\r\n" + JEDA + (b"\r\n" if status == 0 else b"")),
                                t.layar)

    def test_ctrl_c_tanpa_sisa_tombol(self):
        # Kept: the explorer judges how a run ends, not the calls on its
        # way (here: no wait for a key's rest).
        # Ctrl-C while the pause waits for the key: the program ends at
        # once, without waiting for the rest of a key that never came.
        k = Kait("ppoll:2", "ppoll:4")
        self.addCleanup(k.tutup)
        t = Terminal(env=dict(os.environ, **k.env), pass_fds=k.pass_fds)
        self.addCleanup(t.tutup)
        semula = t.jawab_sampai_jeda(menanti=False)
        k.tunggu("ppoll:2", t.layar)
        t.proses.send_signal(signal.SIGINT)  # Ctrl-C's, there once sent
        k.lepas()
        try:
            status = t.proses.wait(timeout=30)
        except subprocess.TimeoutExpired:
            k.kami.settimeout(0)
            self.fail(f"still running, and told {k.kami.recv(64)!r} (ppoll 4: the key's rest)")
        self.assertEqual(status, -signal.SIGINT)
        self.assertEqual(t.pengaturan(), semula)

    def test_terminal_ditutup_masih_tertulis(self):
        # Kept: the explorer closes the terminal for real; the moment when
        # its end shows and writes still go through takes kait.cpp's 'h'.
        # The window closes: the kernel shows the terminal's end a moment
        # before it hangs the terminal up, and a write in between still
        # succeeds, into a buffer nobody reads. Told the end while writes
        # still go through, waiting for the key or for its rest, the program
        # ends as once the terminal has hung up: the line end lost, status 1.
        tabel = [("waiting for the key", "ppoll:2", b""), ("the key's rest", "ppoll:4", b"x")]
        for nama, titik, tombol in tabel:
            with self.subTest(nama):
                k = Kait(titik)
                self.addCleanup(k.tutup)
                t = Terminal(env=dict(os.environ, **k.env), pass_fds=k.pass_fds, abaikan=(signal.SIGHUP,))
                self.addCleanup(t.tutup)
                semula = t.jawab_sampai_jeda(menanti=bool(tombol))
                t.ketik(tombol)
                k.tunggu(titik, t.layar)
                k.lepas(b"h")
                self.assertEqual(t.selesai(), 1, t.layar)
                self.assertEqual(t.pengaturan(), semula, "the terminal given back")
                self.assertTrue(t.layar.endswith(JEDA + GAGAL_TULIS + b"Input/output error\r\n"), t.layar)


class UjiSelaShell(Shell):
    def test_ctrl_z_tepat_sesudah_tombol_di_bawah_sh(self):
        # Kept: the real bash with readline, which the explorer's shell in
        # miniature stands for.
        # sh -c persegi in bash, a key, and the program held while the rest
        # of the key is awaited, as on a busy machine. A Ctrl-Z typed then
        # is a byte for the program: nothing stops until it has given the
        # terminal back and sent the stop itself. A SIGTSTP to the job from
        # outside stops sh at once, and bash takes the terminal back and
        # sets its own settings while the program still has it. Either way
        # the shell's settings stay.
        tabel = [("Ctrl-Z typed", True), ("SIGTSTP to the job", False)]
        for nama, diketik in tabel:
            with self.subTest(nama):
                k = Kait("ppoll:4")
                self.addCleanup(k.tutup)
                t = self.mulai_shell(BASH_READLINE, pass_fds=k.pass_fds)
                t.ketik(f"sh -c {shlex.quote(f'{k.awalan()} {PROGRAM_SH}; echo persegi=$?')}\r".encode())
                t.jawab_sampai_jeda()
                t.ketik(b"x")
                k.tunggu("ppoll:4", t.layar)
                if diketik:
                    t.ketik(b"\x1a")
                    t.tunggu_antrean(1)
                    berhenti = {pid: s for pid, (s, _, _) in t.sesi().items() if s == "T"}
                    self.assertEqual(berhenti, {}, "stopped before the program gave the terminal back")
                    k.lepas()
                    t.tunggu(PS1, t.tunggu(b"Stopped"))
                else:
                    os.killpg(os.tcgetpgrp(t.induk), signal.SIGTSTP)
                    t.tunggu(PS1, t.tunggu(b"Stopped"))
                    t.tunggu_mode()  # readline's
                    k.lepas()
                t.tunggu_berhenti()
                self.shell_utuh(t, "the shell's terminal while the program is stopped")
                sejak = len(t.layar)
                t.ketik(b"fg\r")
                t.tunggu(PS1, t.tunggu(b"persegi=0\r\n", sejak))
                self.doCleanups()

if __name__ == "__main__":
    terminal_semu.jalankan()
