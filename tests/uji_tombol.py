"""The rest of the pause's key on a pseudo-terminal: whatever one key sends,
and a paste, is taken whole, and nothing of it is left for the shell.

- Every single byte that is no signal, and every kind of longer key (a
  UTF-8 character of each length, CSI, SS3, Alt and the Linux console's
  sequences), written in one go.
- Every such key cut in two, its second part sent while the program is
  held in its wait for the key's rest (kait.cpp): a lone Esc and `[A` a
  moment later are one key.
- A paste of 4 KiB, in one go and in pieces, each sent while the program is
  held before its next wait for the rest.
- A part of a key (a lone Esc, ESC [ without its end, a part of a UTF-8
  character) waits a tenth of a second for its rest, and a whole key 15 ms
  for what may follow it, as the time limit of the wait that /proc shows.

Timing, how soon a whole key ends the pause, is bench/tombol.py's.

Usage: uji_tombol.py PROGRAM [unittest's arguments]; PERSEGI_KAIT_PUSTAKA
names the library.
"""
import os
import time
import unittest

import terminal_semu
from terminal_semu import JEDA, KAIT, Kait, Terminal

# Ctrl-C, Ctrl-\ and Ctrl-Z are signals, not keys; Esc alone waits for
# what may follow it.
SINYAL = {0x03, 0x1c, 0x1a}
ESC = 0x1b
PANJANG = ["\u0080", "\u07ff", "\u0800", "é", "€", "\uffff", "\U00010000", "\U0001f600", "\U0010ffff"]
URUTAN = [b"\x1b[A", b"\x1b[D", b"\x1b[H", b"\x1b[1;5C", b"\x1b[1;2A", b"\x1b[15~", b"\x1b[24~", b"\x1b[3~",
          b"\x1b[Z", b"\x1bOP", b"\x1bOS", b"\x1bOA", b"\x1bx", b"\x1b\x7f", b"\x1b[[A", b"\x1b[[E"]
TOMBOL_PANJANG = [k.encode() for k in PANJANG] + URUTAN


def tempelan(panjang):
    """A paste of text as a person copies it: lines, UTF-8, a tab, and what
    would run if the shell read it."""
    baris = "echo tertempel $((1+1))\tsisi é € ✓\r\x1b[A".encode()
    return (baris * (panjang // len(baris) + 1))[:panjang]


def batas_tunggu(pid):
    """The time limit, in milliseconds, of the wait on one descriptor that
    `pid` is asleep in now, as its arguments in /proc show it (the
    timespec read from its memory, of 64 bits or of a 32-bit program's
    32), or None where it waits in no such call. The call is looked at
    again after the read, so that a value is one the call still holds."""
    def panggilan():
        with open(f"/proc/{pid}/syscall", encoding="utf-8") as berkas:
            return berkas.read().split()
    try:
        kata = panggilan()
        if len(kata) < 5 or not kata[0].isdigit() or kata[2] != "0x1" or kata[3] == "0x0":
            return None
        with open(f"/proc/{pid}/mem", "rb") as ingatan:
            ingatan.seek(int(kata[3], 16))
            isi = ingatan.read(16)
        if panggilan() != kata or len(isi) < 16:
            return None
    except (OSError, ValueError):
        return None
    detik, nano = int.from_bytes(isi[:8], "little", signed=True), int.from_bytes(isi[8:12], "little")
    if not (0 <= detik < 1000 and nano < 10**9):
        detik, nano = int.from_bytes(isi[:4], "little"), int.from_bytes(isi[4:8], "little")
    return detik * 1000 + nano / 10**6


class UjiTombol(unittest.TestCase):
    def sampai_jeda(self, kait=None):
        """A program on a terminal of its own, answered, in its pause; with
        `kait`, held at each ppoll from the first wait for a key's rest on."""
        env, pass_fds = None, ()
        if kait is not None:
            env, pass_fds = dict(os.environ, **kait.env), kait.pass_fds
        t = Terminal(env=env, pass_fds=pass_fds)
        self.addCleanup(t.tutup)
        if kait is not None:
            kait.anak.close()  # the program's alone, so that its end shows
        self.semula = t.jawab_sampai_jeda()
        return t

    def selesai_utuh(self, t, sebab):
        """Ended by one key: status 0, the terminal as found, the line ended
        after the pause, and nothing left for the shell."""
        self.assertEqual(t.selesai(), 0, sebab)
        self.assertEqual(t.pengaturan(), self.semula, f"{sebab}: the terminal afterwards")
        self.assertTrue(t.layar.endswith(JEDA + b"\r\n"), f"{sebab}: {t.layar[-80:]!r}")
        self.assertEqual(t.belum_dibaca(), 0, f"{sebab}: what is left for the shell")

    def kait_sisa(self):
        if KAIT is None:
            self.skipTest("no hold library (PERSEGI_KAIT_PUSTAKA)")
        # Every wait for the rest a 4 KiB paste in pieces may take, and more.
        k = Kait(*(f"ppoll:{n}" for n in range(4, 2000)))
        self.addCleanup(k.tutup)
        return k

    def tunggu_ditahan(self, k, t):
        """Waits until the program is held, or has ended; returns whether held."""
        laporan = b""
        while not laporan.endswith(b"\n"):
            try:
                potongan = k.kami.recv(64)
            except TimeoutError:
                self.fail(f"neither held nor ended; heard {laporan!r}; program: {t.keadaan()}; screen: {t.layar!r}")
            if not potongan:
                return False
            laporan += potongan
        return True

    def test_tombol_utuh_sekaligus(self):
        # As a terminal sends one press: all of it in one write.
        tabel = [bytes([b]) for b in range(0x80) if b not in SINYAL | {ESC}] + TOMBOL_PANJANG
        for tombol in tabel:
            with self.subTest(tombol=tombol):
                t = self.sampai_jeda()
                t.ketik(tombol)
                self.selesai_utuh(t, f"{tombol!r}")

    def test_tombol_terpotong(self):
        # Its first part read, the program held before it waits for the
        # rest, which comes then: a lone Esc and `[A` after it, half of é.
        for tombol in TOMBOL_PANJANG:
            for potong in range(1, len(tombol)):
                with self.subTest(tombol=tombol, potong=potong):
                    k = self.kait_sisa()
                    t = self.sampai_jeda(k)
                    t.ketik(tombol[:potong])
                    self.assertTrue(self.tunggu_ditahan(k, t), f"ended before the rest; screen: {t.layar!r}")
                    t.ketik(tombol[potong:])
                    k.lepas()
                    while self.tunggu_ditahan(k, t):
                        k.lepas()
                    self.selesai_utuh(t, f"{tombol[:potong]!r}, then {tombol[potong:]!r}")

    def batas_tunggu_sisa(self, tombol):
        """The time limit, in ms, of the program's wait for what follows
        `tombol`, which its own call shows while it lasts; the program has
        ended by that key. A machine too busy to look within the wait tries
        again."""
        with open("/proc/self/syscall", encoding="utf-8") as sendiri:
            if not sendiri.read().split()[0].isdigit():
                self.skipTest("the kernel shows no call's arguments in /proc")
        for _ in range(50):
            t = self.sampai_jeda()
            t.ketik(tombol)
            batas = None
            while batas is None and t.proses.poll() is None:
                batas = batas_tunggu(t.proses.pid)
                time.sleep(0.001)
            self.selesai_utuh(t, f"{tombol!r}")
            if batas is not None:
                return batas
        self.fail(f"{tombol!r}: never seen waiting for the rest in 50 tries; screen: {t.layar!r}")

    def test_sebagian_menunggu_sepersepuluh_detik(self):
        # What may complete a part of a key comes within a tenth of a second.
        tabel = [b"\x1b", b"\x1b[", b"\x1b[1;", b"\x1bO", b"\x1b[[", "é".encode()[:1], "€".encode()[:1],
                 "€".encode()[:2], "\U0001f600".encode()[:3]]
        for tombol in tabel:
            with self.subTest(tombol=tombol):
                self.assertEqual(self.batas_tunggu_sisa(tombol), 100, f"{tombol!r}: the wait for its rest, in ms")

    def test_utuh_menunggu_lima_belas_milidetik(self):
        # What follows a whole key within 15 ms is a paste's; the key alone
        # ends the pause that soon.
        for tombol in [b"a", b"\r"] + TOMBOL_PANJANG:
            with self.subTest(tombol=tombol):
                self.assertEqual(self.batas_tunggu_sisa(tombol), 15, f"{tombol!r}: the wait after it, in ms")

    def test_tempelan_ditelan(self):
        # Pasted while the pause waits: 4 KiB in one go, then in pieces of
        # one byte (the first a whole key alone), of 64 and of 1000, each
        # written while the program is held before its next wait for the
        # rest. Whatever the shell would read of it, it would run.
        isi = tempelan(4096)
        with self.subTest("in one go"):
            t = self.sampai_jeda()
            t.ketik(isi)
            self.selesai_utuh(t, "in one go")
        for ukuran in (1, 64, 1000):
            with self.subTest(f"in pieces of {ukuran}"):
                bagian = [isi[:1]] + [isi[i:i + ukuran] for i in range(1, len(isi) if ukuran > 1 else 200, ukuran)]
                k = self.kait_sisa()
                t = self.sampai_jeda(k)
                t.ketik(bagian.pop(0))
                while self.tunggu_ditahan(k, t):
                    if bagian:
                        t.ketik(bagian.pop(0))
                    k.lepas()
                self.assertEqual(bagian, [], f"pieces never written: the pause ended before; screen: {t.layar!r}")
                self.selesai_utuh(t, f"in pieces of {ukuran}")


if __name__ == "__main__":
    terminal_semu.jalankan()
