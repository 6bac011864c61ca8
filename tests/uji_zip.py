"""The Windows ZIP as a user unpacks it: the program at the top, next to a
text that Notepad shows line by line.

Usage: uji_zip.py CPACK CPACK_CONFIG
"""
import glob
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

CPACK, KONFIGURASI = sys.argv[1:3]


class Zip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        subprocess.run([CPACK, "--config", KONFIGURASI, "-B", cls.folder.name],
                       check=True, stdout=subprocess.DEVNULL, timeout=120)
        (nama,) = glob.glob(os.path.join(cls.folder.name, "*.zip"))
        with zipfile.ZipFile(nama) as arsip:
            cls.isi = {info.filename: arsip.read(info) for info in arsip.infolist()}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_isi(self):
        self.assertEqual(sorted(self.isi), ["BACA.txt", "persegi.exe"])

    def test_program_windows_32_bit(self):
        program = self.isi["persegi.exe"]
        self.assertEqual(program[:2], b"MZ")
        pe = int.from_bytes(program[0x3C:0x40], "little")
        self.assertEqual(program[pe:pe + 6], b"PE\0\0\x4c\x01")  # Intel 80386

    def test_teks_berakhir_crlf(self):
        teks = self.isi["BACA.txt"]
        baris = teks.split(b"\r\n")
        self.assertGreater(len(baris), 5)
        self.assertEqual(baris[-1], b"", "the last line has its end too")
        for isi_baris in baris:
            self.assertNotIn(b"\n", isi_baris)
            self.assertNotIn(b"\r", isi_baris)
        self.assertIn("tombol", teks.decode("ascii"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
