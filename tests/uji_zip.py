"""The Windows ZIP as a user unpacks it: the program at the top, next to
texts that Notepad shows line by line, the licences among them, stored in
the order and with the modes paket/zip_tetap.py gives. Every object of the
run time that the link map shows linked into the program is covered by a
notice in the ZIP, and every notice covers something linked. An object
marked (mingw-w64 N) is one only that version of the run time links: it
must be linked with that version, and not with another.

Usage: uji_zip.py CPACK CPACK_CONFIG SOURCE LINK_MAP COMPILER [unittest's arguments]
"""
import fnmatch
import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

CPACK, KONFIGURASI, SUMBER, PETA, KOMPILER = sys.argv[1:6]
del sys.argv[1:6]

# Every entry in the order it is stored (by name), its mode, and for a text
# the file of this tree it must be, line for line.
ENTRI = [
    ("BACA.txt", 0o644, "paket/BACA.txt"),
    ("LISENSI.txt", 0o644, "LICENSE"),
    ("LISENSI_gcc.txt", 0o644, "paket/lisensi_gcc.txt"),
    ("LISENSI_mingw-w64.txt", 0o644, "paket/lisensi_mingw-w64.txt"),
    ("LISENSI_winpthreads.txt", 0o644, "paket/lisensi_winpthreads.txt"),
    ("persegi.exe", 0o755, None),
]
# A notice's list of the objects it covers: this line, then one pattern a
# line, indented by four, as archive.a(member) or object.o.
DAFTAR_OBJEK = "Berkas objek / Object files:"


def objek_runtime(peta):
    """archive.a(member) and object.o of every object of the run time the
    link took in: what the map names by a path outside this build."""
    with open(peta, encoding="utf-8") as berkas:
        teks = berkas.read()
    bangun = os.path.dirname(os.path.abspath(peta)) + os.sep
    objek = set()
    for jalur, anggota in re.findall(r"^(/\S+\.a)\((\S+)\)$", teks, re.M):
        if not jalur.startswith(bangun):
            objek.add(f"{os.path.basename(jalur)}({anggota})")
    for jalur in re.findall(r"^LOAD (/\S+\.o)$", teks, re.M):
        if not jalur.startswith(bangun):
            objek.add(os.path.basename(jalur))
    return objek


def pola_pemberitahuan(teks):
    """(pattern, version) of the objects each notice of a text says it
    covers: the mingw-w64 version the object is marked for, or None."""
    pola, dalam_daftar = [], False
    for baris in teks.splitlines():
        if baris == DAFTAR_OBJEK:
            dalam_daftar = True
        elif not baris.strip():
            dalam_daftar = False
        elif dalam_daftar and (cocok := re.match(r"    (\S+)(?:.*\(mingw-w64 (\d+)\))?", baris)):
            pola.append((cocok.group(1), cocok.group(2) and int(cocok.group(2))))
    return pola


def versi_mingw():
    """The major version of the mingw-w64 run time the compiler links."""
    makro = subprocess.run([KOMPILER, "-dM", "-E", "-x", "c++", "-include", "_mingw.h", os.devnull],
                           check=True, capture_output=True, text=True, timeout=60).stdout
    return int(re.search(r"^#define __MINGW64_VERSION_MAJOR (\d+)$", makro, re.M).group(1))


class Zip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        subprocess.run([CPACK, "--config", KONFIGURASI, "-B", cls.folder.name],
                       check=True, stdout=subprocess.DEVNULL, timeout=120)
        (nama,) = glob.glob(os.path.join(cls.folder.name, "*.zip"))
        cls.nama = os.path.basename(nama)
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
                    sumber = berkas.read().replace(b"\r\n", b"\n").replace(b"@PROJECT_VERSION@", self.versi().encode())
                    self.assertEqual(baris, sumber.split(b"\n"))

    def versi(self):
        return re.fullmatch(r"persegi-(.+)-win32\.zip", self.nama).group(1)

    def test_baca_memeriksa_zip_ini(self):
        # The check of a download names the file as it was published.
        self.assertIn(f"certutil -hashfile {self.nama} SHA256", self.isi["BACA.txt"].decode("ascii"))

    def test_baca_mendaftar_isi_zip(self):
        # Each file of the ZIP a line, once.
        teks = self.isi["BACA.txt"].decode("ascii").replace("\r\n", "\n")
        daftar = re.search(r"^Isi ZIP\n-+\n(.*?)\n\n", teks, re.M | re.S)
        self.assertTrue(daftar, "no list of the ZIP's files")
        self.assertEqual(sorted(baris.split()[0] for baris in daftar.group(1).split("\n")),
                         sorted(info.filename for info in self.info))

    def test_pemberitahuan_setiap_objek_runtime(self):
        objek = objek_runtime(PETA)
        self.assertTrue(any(o.startswith("libmingwex.a(") for o in objek), sorted(objek))
        pola = {nama: pola_pemberitahuan(self.isi[nama].decode("ascii"))
                for nama, _, _ in ENTRI if nama.startswith("LISENSI_")}
        for nama, daftar in pola.items():
            with self.subTest(nama):
                self.assertTrue(daftar, "a notice that names no object")
        versi = versi_mingw()
        semua = [p for daftar in pola.values() for p, v in daftar if v in (None, versi)]
        lain = [(p, v) for daftar in pola.values() for p, v in daftar if v not in (None, versi)]
        tanpa = sorted(o for o in objek if not any(fnmatch.fnmatchcase(o, p) for p in semua))
        self.assertEqual(tanpa, [], "linked, with no notice in the ZIP (see the packages' copyright in /usr/share/doc)"
                         f"; objects linked by mingw-w64 {versi} alone are marked (mingw-w64 {versi})")
        basi = sorted(p for p in semua if not any(fnmatch.fnmatchcase(o, p) for o in objek))
        self.assertEqual(basi, [], f"a notice for what is no longer linked, with mingw-w64 {versi}")
        salah_tanda = sorted(f"{p} (mingw-w64 {v})" for p, v in lain if any(fnmatch.fnmatchcase(o, p) for o in objek))
        self.assertEqual(salah_tanda, [], f"marked for another version, but linked with mingw-w64 {versi} too")

    def test_isi_teks(self):
        for nama, kata in [("BACA.txt", "tombol"), ("LISENSI.txt", "persegi developers"),
                           ("LISENSI_gcc.txt", "GCC RUNTIME LIBRARY EXCEPTION"),
                           ("LISENSI_mingw-w64.txt", "the mingw-w64 project"),
                           ("LISENSI_mingw-w64.txt", "Lucent Technologies"),
                           ("LISENSI_mingw-w64.txt", "David M. Gay"),
                           ("LISENSI_mingw-w64.txt", "Keith Marshall"),
                           ("LISENSI_winpthreads.txt", "mingw-w64 project"),
                           ("LISENSI_winpthreads.txt", "Lockless Inc.")]:
            with self.subTest(nama=nama, kata=kata):
                self.assertIn(kata, self.isi[nama].decode("ascii"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
