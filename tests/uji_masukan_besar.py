"""The real program on large input. The input is streamed through a pipe
piece by piece, so neither side needs to hold it whole. Small odd inputs
(NUL bytes, CRLF, a byte order mark) are rows of kasus_dialog.inc.

Usage: uji_masukan_besar.py PROGRAM [unittest's arguments]
"""
import itertools
import os
import subprocess
import sys
import threading
import unittest

from transkrip import KOSONG, RENTANG, layar, salah, transkrip

PROGRAM = sys.argv.pop(1)
MB = 1 << 20


def ulang(potongan, jumlah_mb):
    """`jumlah_mb` megabytes of `potongan`, one megabyte at a time."""
    return itertools.repeat(potongan * (MB // len(potongan)), jumlah_mb)


def jalankan(potongan):
    """Runs the program on the pieces; returns status, stdout, stderr and
    its peak resident size in kilobytes."""
    baca, tulis = os.pipe()
    proses = subprocess.Popen([PROGRAM], stdin=baca, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    os.close(baca)

    def kirim():
        with open(tulis, "wb", buffering=0) as pipa:
            try:
                for p in potongan:
                    pipa.write(p)
            except BrokenPipeError:
                pass  # it stopped reading early: what it said is what counts

    galat = []
    pekerja = [threading.Thread(target=kirim), threading.Thread(target=lambda: galat.append(proses.stderr.read()))]
    for p in pekerja:
        p.start()
    keluaran = proses.stdout.read()
    for p in pekerja:
        p.join()
    _, status, pakai = os.wait4(proses.pid, 0)
    proses.returncode = os.waitstatus_to_exitcode(status)
    proses.stdout.close()
    proses.stderr.close()
    return proses.returncode, keluaran, galat[0], pakai.ru_maxrss


class MasukanBesar(unittest.TestCase):
    def test_masukan_besar(self):
        tanpa_hasil = salah()
        tabel = [
            ("100 MB of empty lines, then 7", [ulang(b"\n", 100), [b"7\n"]], 0, transkrip(7, 28, 49), b""),
            ("100 MB of blanks and nothing else", [ulang(b" \t\r\n", 100)], 1, tanpa_hasil, layar(KOSONG)),
            ("10 MB of digits", [ulang(b"1234567890", 10), [b"\n"]], 1, tanpa_hasil, layar(RENTANG)),
            ("10 MB of zeros, then 7", [ulang(b"0", 10), [b"7\n"]], 0, transkrip(7, 28, 49), b""),
            ("UTF-16LE: its mark, 100 MB of empty lines, then 7",
             [["\ufeff".encode("utf-16-le")], ulang("\r\n".encode("utf-16-le"), 100), ["7\r\n".encode("utf-16-le")]],
             0, transkrip(7, 28, 49), b""),
        ]
        for nama, potongan, status, keluaran, galat in tabel:
            with self.subTest(nama):
                hasil = jalankan(itertools.chain.from_iterable(potongan))
                self.assertEqual(hasil[:3], (status, keluaran, galat))
                # Streamed, not slurped: far less than the input stays resident.
                self.assertLess(hasil[3], 48 * 1024)


if __name__ == "__main__":
    unittest.main(verbosity=2)
