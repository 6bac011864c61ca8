"""End-to-end transcripts of the real program.

Usage: uji_program.py [--emulator=ARGUMENT...] PROGRAM [unittest's arguments]

Each --emulator= gives one word of the command that runs PROGRAM (wine);
what follows PROGRAM goes to unittest (-k gagal_membaca).
"""
import ast
import os
import re
import resource
import select
import shlex
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

import transkrip
from transkrip import GAGAL_BACA, GAGAL_TULIS, KOSONG, RENTANG, TIDAK_VALID

PERINTAH = []
while sys.argv[1].startswith("--emulator="):
    PERINTAH.append(sys.argv.pop(1).removeprefix("--emulator="))
PERINTAH.append(sys.argv.pop(1))
WINDOWS = PERINTAH[-1].endswith(".exe")


def layar(teks):
    return transkrip.layar(teks, WINDOWS)


def hasil_untuk(sisi, keliling, luas):
    return transkrip.transkrip(sisi, keliling, luas, WINDOWS)


def kasus_dialog():
    """The dialogue's table, as uji_dialog.cpp reads it: (input, stdout, stderr, status).

    A line is a case, a comment or blank; any other stops the test, so that
    no case is skipped unseen.
    """
    pesan = {"KOSONG": KOSONG, "TIDAK_VALID": TIDAK_VALID, "RENTANG": RENTANG}
    jalur = os.path.join(os.path.dirname(os.path.abspath(__file__)), "kasus_dialog.inc")
    with open(jalur, encoding="ascii") as tabel:
        for nomor, baris in enumerate(tabel, 1):
            if not baris.strip() or baris.startswith("//"):
                continue
            kasus = re.fullmatch(r'KASUS\(((?:"(?:[^"\\]|\\.)*" ?)+), (?:HASIL\((-?\d+), (-?\d+), (-?\d+)\)|(\w+))\)\n',
                                 baris)
            if not kasus or (kasus[5] and kasus[5] not in pesan):
                raise ValueError(f"kasus_dialog.inc:{nomor}: not a case this test can read: {baris!r}")
            # C's escapes here are Python's too, and so is joining adjacent literals.
            masukan = ast.literal_eval(re.sub(r'"((?:[^"\\]|\\.)*)"', r'b"\1"', kasus[1]))
            if kasus[5]:
                yield masukan, transkrip.salah(WINDOWS), layar(pesan[kasus[5]]), 1
            else:
                yield masukan, hasil_untuk(*kasus.group(2, 3, 4)), b"", 0


def jalankan(masukan, argumen=(), **opsi):
    """Runs the program with `masukan` on standard input from a file."""
    with tempfile.TemporaryFile() as berkas:
        berkas.write(masukan)
        berkas.seek(0)
        opsi = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE, **opsi}
        return subprocess.run(PERINTAH + list(argumen), stdin=berkas, timeout=60, check=False, **opsi)


def jalankan_pipa(masukan, **opsi):
    """Runs the program with `masukan` on standard input from a pipe."""
    opsi = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE, **opsi}
    return subprocess.run(PERINTAH, input=masukan, timeout=60, check=False, **opsi)


class Program(unittest.TestCase):
    def periksa(self, hasil, keluaran, galat=b"", status=0):
        self.assertEqual(hasil.stdout, keluaran)
        self.assertEqual(hasil.stderr, galat)
        self.assertEqual(hasil.returncode, status)

    def test_pipa_dan_berkas_sama(self):
        # Byte for byte, from a file and from a pipe: no echo, so the
        # prompt's line ends right after it, and what a pipe cannot do
        # (seek, take a byte back) must change no answer.
        tabel = list(kasus_dialog())
        self.assertGreater(len(tabel), 40, "the table was not read whole")
        for masukan, keluaran, galat, status in tabel:
            with self.subTest(masukan=masukan):
                self.periksa(jalankan(masukan), keluaran, galat, status)
                self.periksa(jalankan_pipa(masukan), keluaran, galat, status)

    def test_pipa_yang_datang_belakangan(self):
        # The bytes after a mark arrive later: the same answer as all at once.
        tabel = [((b"5.", b"5\n"), transkrip.salah(WINDOWS), layar(TIDAK_VALID), 1),
                 ((b"5.", b"x\n"), hasil_untuk(5, 20, 25), b"", 0),
                 ((b"12", b",\n"), hasil_untuk(12, 48, 144), b"", 0)]
        for potongan, keluaran, galat, status in tabel:
            with self.subTest(potongan=potongan):
                proses = subprocess.Popen(PERINTAH, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                          stderr=subprocess.PIPE)
                proses.stdin.write(potongan[0])
                proses.stdin.flush()
                time.sleep(0.2)  # not a limit: the answer must not depend on it
                keluar, salah = proses.communicate(potongan[1], timeout=60)
                self.assertEqual((keluar, salah, proses.returncode), (keluaran, galat, status))

    def test_argumen_diabaikan(self):
        for argumen in (["--help"], ["7"], ["-", "a b", ""]):
            with self.subTest(argumen=argumen):
                self.periksa(jalankan(b"5\n", argumen), hasil_untuk(5, 20, 25))

    def test_setiap_baris_di_bawah_80_karakter(self):
        # A line of 80 fills an 80-column console, as older Windows ones
        # are: the cursor wraps and leaves a blank line behind it.
        jalan = {nama: jalankan(masukan) for nama, masukan in [
            ("the widest results", b"-46340\n"), ("empty", b""), ("not valid", b"1.000\n"), ("out of range", b"46341\n")]}
        if os.path.exists("/dev/full"):
            with open("/dev/full", "wb") as penuh:
                jalan["a full disk"] = jalankan(b"5\n", stdout=penuh)
        if os.name == "posix" and not WINDOWS:
            direktori = os.open("/", os.O_RDONLY)
            self.addCleanup(os.close, direktori)
            jalan["a directory for input"] = subprocess.run(PERINTAH, stdin=direktori, capture_output=True,
                                                            timeout=60, check=False)
        for nama, hasil in jalan.items():
            with self.subTest(nama):
                self.assertTrue(hasil.stdout or hasil.stderr)
                for aliran in (hasil.stdout or b"", hasil.stderr):
                    for baris in aliran.decode().replace("\r\n", "\n").split("\n"):
                        self.assertLess(len(baris), 80, baris)

    # Under an emulator the program writes to this machine's descriptors too.
    @unittest.skipUnless(os.path.exists("/dev/full"), "no /dev/full")
    def test_gagal_menulis(self):
        # From a pipe too, where looking for the place to leave the input fails.
        pesan = layar(GAGAL_TULIS + "No space left on device\n")
        for masukan in (b"5\n", b""):
            for nama, mulai in (("file", jalankan), ("pipe", jalankan_pipa)):
                with self.subTest(masukan=masukan, stdin=nama), open("/dev/full", "wb") as penuh:
                    hasil = mulai(masukan, stdout=penuh)
                    self.assertEqual(hasil.stderr, pesan)
                    self.assertEqual(hasil.returncode, 1)

    @unittest.skipUnless(os.name == "posix" and not WINDOWS, "a file size limit")
    def test_gagal_menulis_di_akhir(self):
        # The dialogue's lines fit, then the file may grow no more: a write
        # cut at the pause's text or at the very last line end still fails.
        utuh = hasil_untuk(5, 20, 25)
        tanpa_jeda = len(utuh) - len(transkrip.jeda())
        for batas in (tanpa_jeda, len(utuh) - 1):
            def batasi(batas=batas):
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # EFBIG rather than death
                resource.setrlimit(resource.RLIMIT_FSIZE, (batas, batas))

            with self.subTest(batas=batas), tempfile.TemporaryFile() as keluaran:
                hasil = jalankan(b"5\n", stdout=keluaran, preexec_fn=batasi)
                self.assertEqual(hasil.stderr, layar(GAGAL_TULIS + "File too large\n"))
                self.assertEqual(hasil.returncode, 1)
                keluaran.seek(0)
                self.assertEqual(keluaran.read(), utuh[:batas])

    @unittest.skipUnless(os.name == "posix" and not WINDOWS, "a file read in turn by POSIX programs")
    def test_berkas_dibaca_bergiliran(self):
        # Each run takes one line: the side and the rest of its line, the
        # pause's; the next program reading the file starts on the next line.
        program = shlex.join(PERINTAH)
        salah = transkrip.salah()
        tabel = [("three runs", 3, b"5\n7\n-3\n",
                  hasil_untuk(5, 20, 25) + hasil_untuk(7, 28, 49) + hasil_untuk(-3, -12, 9)),
                 ("what each line leaves", 4, b"5.5\n7\n12abc\n9\n",
                  salah + hasil_untuk(7, 28, 49) + hasil_untuk(12, 48, 144) + hasil_untuk(9, 36, 81)),
                 ("a line not read at all", 2, b"abc\n7\n", salah + hasil_untuk(7, 28, 49)),
                 ("then cat", 1, b"5 x\nsisa\n", hasil_untuk(5, 20, 25) + b"sisa\n"),
                 ("no line end at the end", 2, b"5\n7", hasil_untuk(5, 20, 25) + hasil_untuk(7, 28, 49)),
                 # The next program gets the bytes after the side's line,
                 # in the form they were written.
                 ("UTF-8 with its mark, then cat", 1, b"\xef\xbb\xbf" b"5 x\r\nsisa\r\n",
                  hasil_untuk(5, 20, 25) + b"sisa\r\n"),
                 ("UTF-16LE, then cat", 1, "\ufeff5 x\r\nsisa\r\n".encode("utf-16-le"),
                  hasil_untuk(5, 20, 25) + "sisa\r\n".encode("utf-16-le")),
                 ("UTF-16BE, then cat", 1, "\ufeff-3\nsisa\n".encode("utf-16-be"),
                  hasil_untuk(-3, -12, 9) + "sisa\n".encode("utf-16-be")),
                 # The mark only before the first run's line.
                 ("UTF-16LE, three runs", 3, "\ufeff5\r\n12\r\n-3\r\n".encode("utf-16-le"),
                  hasil_untuk(5, 20, 25) + hasil_untuk(12, 48, 144) + hasil_untuk(-3, -12, 9)),
                 ("UTF-16BE, three runs", 3, "\ufeff5\r\n12\r\n-3\r\n".encode("utf-16-be"),
                  hasil_untuk(5, 20, 25) + hasil_untuk(12, 48, 144) + hasil_untuk(-3, -12, 9))]
        for nama, kali, masukan, keluaran in tabel:
            with self.subTest(nama), tempfile.TemporaryFile() as berkas:
                berkas.write(masukan)
                berkas.seek(0)
                perintah = "; ".join([program] * kali) + "; cat"
                hasil = subprocess.run(["sh", "-c", perintah], stdin=berkas, capture_output=True, timeout=60,
                                       check=False)
                self.assertEqual(hasil.stdout, keluaran)

    @unittest.skipUnless(os.name == "posix" and not WINDOWS, "a file read in turn by POSIX programs")
    def test_baris_kosong_sesudah_sisi(self):
        # A side, then an empty line and nothing more: the second run finds
        # only that line's end, in UTF-16 one unit without a mark, and
        # says the input is empty, as in plain text.
        program = shlex.join(PERINTAH)
        for nama, masukan in (("plain text", b"5\n\n"), ("UTF-16LE", "\ufeff5\n\n".encode("utf-16-le")),
                              ("UTF-16BE", "\ufeff5\n\n".encode("utf-16-be")),
                              ("UTF-16LE, CR LF", "\ufeff5\r\n\r\n".encode("utf-16-le"))):
            with self.subTest(nama), tempfile.TemporaryFile() as berkas:
                berkas.write(masukan)
                berkas.seek(0)
                hasil = subprocess.run(["sh", "-c", f"{program}; {program}"], stdin=berkas, capture_output=True,
                                       timeout=60, check=False)
                self.periksa(hasil, hasil_untuk(5, 20, 25) + transkrip.salah(), layar(KOSONG), 1)

    @unittest.skipUnless(os.name == "posix" and not WINDOWS, "POSIX descriptors")
    def test_gagal_membaca(self):
        # A read that fails is no empty input; the pause cannot read either
        # and returns at once.
        direktori = os.open("/", os.O_RDONLY)
        self.addCleanup(os.close, direktori)
        tabel = [("a directory", {"stdin": direktori}, "Is a directory"),
                 ("no standard input", {"preexec_fn": lambda: os.close(0)}, "Bad file descriptor")]
        for nama, opsi, sebab in tabel:
            with self.subTest(nama):
                hasil = subprocess.run(PERINTAH, capture_output=True, timeout=60, check=False, **opsi)
                self.periksa(hasil, transkrip.salah(), layar(GAGAL_BACA + sebab + "\n"), 1)

    @unittest.skipUnless(os.name == "posix" and not WINDOWS, "POSIX sockets")
    def test_koneksi_diputus(self):
        # Standard input and output one connection, reset by its peer once
        # the prompt is out: the read's own reason is told, not that of the
        # line end written after it into the same dead connection. (A peer
        # that closes with the prompt unread resets the connection.)
        kami, dia = socket.socketpair()
        with kami, dia:
            proses = subprocess.Popen(PERINTAH, stdin=dia, stdout=dia, stderr=subprocess.PIPE,
                                      preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
            self.assertTrue(select.select([kami], [], [], 60)[0], "the prompt never came")
        _, galat = proses.communicate(timeout=60)
        self.assertEqual(galat.splitlines()[0], (GAGAL_BACA + "Connection reset by peer").encode())
        self.assertEqual(proses.returncode, 1)

    @unittest.skipUnless(os.name == "posix" and not WINDOWS, "a file size limit")
    def test_gagal_menulis_lalu_berkas_dibaca_lagi(self):
        # The line end after a refused side cannot be written, so no pause
        # takes the rest of its line: the next program reading the file gets
        # that line, not an input used up.
        def batasi():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (len(transkrip.PROMPT),) * 2)

        with tempfile.TemporaryFile() as berkas, tempfile.TemporaryFile() as keluaran:
            berkas.write(b"abc\n7\n")
            berkas.seek(0)
            pertama = subprocess.run(PERINTAH, stdin=berkas, stdout=keluaran, stderr=subprocess.PIPE,
                                     preexec_fn=batasi, timeout=60, check=False)
            self.assertEqual(pertama.returncode, 1)
            kedua = subprocess.run(PERINTAH, stdin=berkas, capture_output=True, timeout=60, check=False)
            self.periksa(kedua, transkrip.salah(), layar(TIDAK_VALID), 1)

    @unittest.skipUnless(os.name == "posix", "no descriptors to close before the start")
    def test_keluaran_tertutup(self):
        hasil = jalankan(b"5\n", stdout=None, preexec_fn=lambda: os.close(1))
        self.assertEqual(hasil.stderr, layar(GAGAL_TULIS + "Bad file descriptor\n"))
        self.assertEqual(hasil.returncode, 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
