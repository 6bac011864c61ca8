"""The Windows ZIP as a user unpacks it: the program at the top, next to
texts that Notepad shows line by line, the licences among them, stored in
the order and with the modes paket/zip_tetap.py gives.

Usage: uji_zip.py CPACK CPACK_CONFIG SOURCE
"""
import glob
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

CPACK, KONFIGURASI, SUMBER = sys.argv[1:4]

# Every entry in the order it is stored (by name), its mode, and for a text
# the file of this tree it must be, line for line.
ENTRI = [
    ("BACA.txt", 0o644, "paket/BACA.txt"),
    ("LISENSI.txt", 0o644, "LICENSE"),
    ("LISENSI_winpthreads.txt", 0o644, "paket/lisensi_winpthreads.txt"),
    ("persegi.exe", 0o755, None),
]


class Zip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        subprocess.run([CPACK, "--config", KONFIGURASI, "-B", cls.folder.name],
                       check=True, stdout=subprocess.DEVNULL, timeout=120)
        (nama,) = glob.glob(os.path.join(cls.folder.name, "*.zip"))
        with zipfile.ZipFile(nama) as arsip:
            cls.info = arsip.infolist()
            cls.isi = {info.filename: arsip.read(info) for info in cls.info}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_urutan_dan_mode(self):
        self.assertEqual([(info.filename, oct(info.external_attr >> 16)) for info in self.info],
                         [(nama, oct(0o100000 | mode)) for nama, mode, _ in ENTRI])
        for info in self.info:
            with self.subTest(info.filename):
                self.assertEqual(info.create_system, 3, "Unix, or unzip ignores the mode")

    def test_program_windows_32_bit(self):
        program = self.isi["persegi.exe"]
        self.assertEqual(program[:2], b"MZ")
        pe = int.from_bytes(program[0x3C:0x40], "little")
        self.assertEqual(program[pe:pe + 6], b"PE\0\0\x4c\x01")  # Intel 80386

    def test_teks_berakhir_crlf(self):
        for nama, _, asal in ENTRI:
            if asal is None:
                continue
            with self.subTest(nama):
                teks = self.isi[nama]
                baris = teks.split(b"\r\n")
                self.assertGreater(len(baris), 5)
                self.assertEqual(baris[-1], b"", "the last line has its end too")
                for isi_baris in baris:
                    self.assertNotIn(b"\n", isi_baris)
                    self.assertNotIn(b"\r", isi_baris)
                teks.decode("ascii")
                with open(os.path.join(SUMBER, asal), "rb") as berkas:
                    self.assertEqual(baris, berkas.read().replace(b"\r\n", b"\n").split(b"\n"))

    def test_isi_teks(self):
        for nama, kata in [("BACA.txt", "tombol"), ("LISENSI.txt", "persegi developers"),
                           ("LISENSI_winpthreads.txt", "mingw-w64 project"),
                           ("LISENSI_winpthreads.txt", "Lockless Inc.")]:
            with self.subTest(nama=nama, kata=kata):
                self.assertIn(kata, self.isi[nama].decode("ascii"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
