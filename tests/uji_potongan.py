"""Every split of the input: the same bytes give the same runs from a pipe,
a FIFO or a socket as from a file, however they come.

Each input, every row of the dialogue's table and inputs of several lines,
is read by runs of the program in turn, each on what the one before it
left, and then what is left of the input is read too. From a file that is
the answer; through a pipe, a FIFO and a socket pair, the bytes come in two
pieces split at every boundary, and one byte at a time, each piece written
only once the program (or the next run) waits in its read, as /proc shows
it. Every run must say and end as it did from the file, and the same bytes
must be left.

The real program, not its parts in-process: what the next run finds
depends on what the program's end gives back, and on what the pause takes
of the side's line, which only the program does.

A terminal sends no UTF-16, and its reads are lines: a NUL typed before
Enter is answered at once, with no wait for a second character.

Usage: uji_potongan.py PROGRAM [unittest's arguments]
"""
import ast
import concurrent.futures
import fcntl
import os
import re
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import terminal_semu
from terminal_semu import JEDA, PROGRAM, PROMPT, Terminal
from transkrip import GAGAL_BACA, TIDAK_VALID

BATAS = 30.0  # seconds for any one run, far beyond what one takes


def masukan_tabel():
    """The inputs of the dialogue's table, kasus_dialog.inc."""
    jalur = os.path.join(os.path.dirname(os.path.abspath(__file__)), "kasus_dialog.inc")
    with open(jalur, encoding="ascii") as tabel:
        for baris in tabel:
            kasus = re.match(r'KASUS\(((?:"(?:[^"\\]|\\.)*" ?)+), ', baris)
            if kasus:
                yield ast.literal_eval(re.sub(r'"((?:[^"\\]|\\.)*)"', r'b"\1"', kasus[1]))


def utf16(teks, urutan="le"):
    return teks.encode("utf-16-" + urutan)


# Inputs of several lines, and how many runs read them: a line each, in
# every form of text.
BERGILIRAN = [
    (b"5\n7\n", 2),
    (b"5\n7", 2),
    (b"5.5\n7\n12abc\n9\n", 4),
    (b"abc\n7\n", 2),
    (b"\n\n5\n\n7\n", 3),
    (b"5\r\n7\r\n", 2),
    (b"\xef\xbb\xbf5 x\r\nsisa\r\n", 1),
    (utf16("\ufeff5 x\r\nsisa\r\n"), 1),
    (utf16("\ufeff-3\nsisa\n", "be"), 1),
    (utf16("\ufeff5\r\n12\r\n-3\r\n"), 3),
    (utf16("\ufeff5\r\n12\r\n-3\r\n", "be"), 3),
    (utf16("\ufeff5\n\n"), 2),
    (utf16("\ufeff5\n\n", "be"), 2),
    (utf16("57\n"), 1),
    (utf16("5\n7\n"), 2),
]


def semua_kasus():
    """Every input and its number of runs: a table row twice, so that the
    second run shows what the first left."""
    return [(masukan, 2) for masukan in masukan_tabel()] + BERGILIRAN


def potongan_semua(masukan):
    """Every way the test delivers `masukan`: whole, in two pieces split at
    every boundary, and a byte at a time."""
    cara = [("whole", [masukan])]
    cara += [(f"split at {k}", [masukan[:k], masukan[k:]]) for k in range(1, len(masukan))]
    if len(masukan) > 2:
        cara.append(("a byte at a time", [masukan[i:i + 1] for i in range(len(masukan))]))
    return cara


def menanti_masukan(pid):
    """Whether the process waits in a read of its standard input, as /proc
    shows it: asleep in a call on descriptor 0 (read, tee or recv)."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as berkas:
            stat = berkas.read()
        with open(f"/proc/{pid}/syscall", encoding="ascii") as berkas:
            panggilan = berkas.read().split()
        with open(f"/proc/{pid}/stat", encoding="ascii", errors="replace") as berkas:
            lagi = berkas.read()
    except OSError:
        return False
    tidur = all(s[s.rindex(")") + 2:].split()[0] == "S" for s in (stat, lagi))
    return tidur and len(panggilan) > 2 and panggilan[1] == "0x0"


def bergiliran(masuk, kali, potongan=None, tulis=None, tutup=None):
    """Runs the program `kali` times in turn on descriptor `masuk`; with
    `potongan`, writes each piece once a run waits in its read, and ends
    the input once all are written and a run waits again. Returns each
    run's (output, errors, status)."""
    hasil = []
    sisa = list(potongan or [])
    tertutup = potongan is None
    while len(hasil) < kali:
        proses = subprocess.Popen([PROGRAM], stdin=masuk, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        akhir = time.monotonic() + BATAS
        while proses.poll() is None:
            if not tertutup and menanti_masukan(proses.pid):
                if sisa:
                    tulis(sisa.pop(0))
                else:
                    tutup()
                    tertutup = True
                continue
            if time.monotonic() > akhir:
                keadaan = terminal_semu.lihat_proc(proses.pid)
                proses.kill()
                proses.communicate()
                raise AssertionError(f"run {len(hasil) + 1} neither waited for input nor ended: {keadaan}")
            time.sleep(0.0005)
        keluar, galat = proses.communicate()
        hasil.append((keluar, galat, proses.returncode))
    # What no run needed, then the end: the rest is read after.
    for bagian in sisa:
        tulis(bagian)
    if not tertutup:
        tutup()
    return hasil


def dari_berkas(masukan, kali):
    with tempfile.TemporaryFile() as berkas:
        berkas.write(masukan)
        berkas.seek(0)
        hasil = bergiliran(berkas.fileno(), kali)
        return hasil, berkas.read()


def baca_habis(fd):
    bagian = []
    while data := os.read(fd, 65536):
        bagian.append(data)
    return b"".join(bagian)


class Ujung:
    """The written end of a pipe or a FIFO, closed once: the end of input."""

    def __init__(self, fd):
        self.fd = fd

    def tulis(self, bagian):
        os.write(self.fd, bagian)

    def tutup(self):
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None


def lewat_ujung(baca, tulis, kali, potongan):
    ujung = Ujung(tulis)
    try:
        hasil = bergiliran(baca, kali, potongan, ujung.tulis, ujung.tutup)
        return hasil, baca_habis(baca)
    finally:
        ujung.tutup()
        os.close(baca)


def lewat_pipa(kali, potongan):
    return lewat_ujung(*os.pipe(), kali, potongan)


def lewat_fifo(kali, potongan):
    with tempfile.TemporaryDirectory(prefix="persegi_fifo_") as folder:
        jalur = os.path.join(folder, "masuk")
        os.mkfifo(jalur)
        # Opened for reading first, without waiting for a writer; then the
        # program's description must wait as any FIFO's does.
        baca = os.open(jalur, os.O_RDONLY | os.O_NONBLOCK)
        tulis = os.open(jalur, os.O_WRONLY)
        fcntl.fcntl(baca, fcntl.F_SETFL, fcntl.fcntl(baca, fcntl.F_GETFL) & ~os.O_NONBLOCK)
        return lewat_ujung(baca, tulis, kali, potongan)


def lewat_soket(kali, potongan):
    kami, dia = socket.socketpair()
    with kami, dia:
        hasil = bergiliran(dia.fileno(), kali, potongan, kami.sendall, lambda: kami.shutdown(socket.SHUT_WR))
        return hasil, baca_habis(dia.fileno())


JALAN = {"pipe": lewat_pipa, "FIFO": lewat_fifo, "socket pair": lewat_soket}


def periksa(masukan, kali):
    """Every delivery of `masukan` against the file: the differences found."""
    harapan = dari_berkas(masukan, kali)
    salah = []
    for jenis, jalan in JALAN.items():
        for nama, potongan in potongan_semua(masukan):
            didapat = jalan(kali, potongan)
            if didapat != harapan:
                salah.append(f"{masukan!r} in {kali} runs, {jenis}, {nama}: got {didapat!r}, from a file {harapan!r}")
    return salah


class SetiapPotongan(unittest.TestCase):
    def test_sama_dengan_berkas(self):
        kasus = semua_kasus()
        self.assertGreater(len(kasus), 100, "the dialogue's table was not read whole")
        mulai = time.monotonic()
        # Most of the time is spent waiting for a run to start or to read:
        # a few cases at once.
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as kerja:
            salah = [s for hasil in kerja.map(lambda k: periksa(*k), kasus) for s in hasil]
        jumlah = sum(len(JALAN) * len(potongan_semua(masukan)) for masukan, _ in kasus)
        print(f"{len(kasus)} inputs, {jumlah} deliveries, {time.monotonic() - mulai:.1f} s", file=sys.stderr)
        self.assertEqual(salah[:10], [], f"{len(salah)} deliveries differ from a file")

    def test_tanpa_tunggu(self):
        # Standard input left non-blocking by an earlier program, with
        # nothing written yet: the read's reason at once, never a wait or
        # a loop that spins.
        for jenis in ("pipe", "socket pair"):
            with self.subTest(jenis):
                if jenis == "pipe":
                    baca, tulis = os.pipe()
                else:
                    kami, dia = socket.socketpair()
                    baca, tulis = os.dup(dia.fileno()), os.dup(kami.fileno())
                    kami.close()
                    dia.close()
                try:
                    fcntl.fcntl(baca, fcntl.F_SETFL, fcntl.fcntl(baca, fcntl.F_GETFL) | os.O_NONBLOCK)
                    hasil = subprocess.run([PROGRAM], stdin=baca, capture_output=True, timeout=BATAS, check=False)
                finally:
                    os.close(baca)
                    os.close(tulis)
                self.assertEqual(hasil.stderr, (GAGAL_BACA + "Resource temporarily unavailable\n").encode())
                self.assertEqual(hasil.returncode, 1)


class Terminal16(unittest.TestCase):
    def test_nul_di_terminal_dijawab_segera(self):
        # Ctrl-@ then Enter: a NUL and a line end, which from a file begin
        # UTF-16 only if a second character follows. The answer and the
        # pause come without it.
        t = Terminal()
        self.addCleanup(t.tutup)
        t.jawab_sampai_jeda(b"\x00\r")
        self.assertIn(TIDAK_VALID.rstrip("\n").encode() + b"\r\n", t.layar)
        self.assertTrue(t.layar.endswith(JEDA), t.layar)

    def test_baris_terminal_milik_program(self):
        # A terminal in line mode gives the side's line whole, and all of
        # it is the program's, also where no pause takes its rest: here the
        # line end after the answer cannot be written (a file that may grow
        # no further than the prompt), and nothing of the line may be left
        # for the shell that reads next.
        batasi = ("import os, resource, signal, sys; signal.signal(signal.SIGXFSZ, signal.SIG_IGN); "
                  f"resource.setrlimit(resource.RLIMIT_FSIZE, ({len(PROMPT)},) * 2); os.execv(sys.argv[1], sys.argv[1:])")
        with tempfile.TemporaryFile() as keluaran:
            t = Terminal(perintah=(sys.executable, "-c", batasi, PROGRAM), keluar=keluaran)
            self.addCleanup(t.tutup)
            t.tunggu_menanti("jawaban")
            t.ketik(b"5 abc\r")
            self.assertEqual(t.selesai(), 1)
            self.assertEqual(t.belum_dibaca(), 0, "what is left for the shell")


if __name__ == "__main__":
    terminal_semu.jalankan()
