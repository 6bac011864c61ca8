"""What the manual pages and the README say, held against the real program.

- Every message and the pause text stand in the README and in both pages
  exactly as the program writes them, and the input messages in the
  Windows ZIP's BACA.txt too.
- None of them calls a refused input a decimal: to an Indonesian reader
  "1.000" is a thousand, and it is refused all the same.
- Each input a page lists with the side it is read as gives that side, and
  each input a page lists as refused is refused.
- Each EXAMPLES block, run in bash, writes what the page shows.

Usage: uji_dokumen.py PROGRAM SOURCE_DIR [UNITTEST_ARGUMENT...]
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

import transkrip

PROGRAM = os.path.abspath(sys.argv[1])
SUMBER = sys.argv[2]
del sys.argv[1:3]
HALAMAN = ["man/persegi.1", "man/id/persegi.1"]
BACA = "paket/BACA.txt"

# The roff escapes the pages use, as they render in a UTF-8 terminal.
LOLOS_ROFF = {r"\(lq": "\u201c", r"\(rq": "\u201d", r"\(aq": "'", r"\(rs": "\\", r"\(+-": "\u00b1",
              r"\('e": "\u00e9", r"\[Eu]": "\u20ac", r"\(mu": "\u00d7", r"\-": "-", r"\ ": " ", r"\&": "",
              r"\fB": "", r"\fI": "", r"\fP": "", r"\fR": ""}


def baca(jalur):
    with open(os.path.join(SUMBER, jalur), encoding="utf-8") as berkas:
        return berkas.read()


def tanpa_roff(teks):
    """The text of roff source, its escapes rendered and its comments dropped."""
    teks = "".join(baris for baris in teks.splitlines(keepends=True) if not baris.startswith('.\\"'))

    def lolos(cocok):
        assert cocok.group(0) in LOLOS_ROFF, f"an escape this test does not know: {cocok.group(0)!r}"
        return LOLOS_ROFF[cocok.group(0)]

    return re.sub(r"\\(?:\(..|\[[^\]]*\]|['f].|.)", lolos, teks)


def argumen_makro(baris):
    """`.B "5 .5"` -> `5 .5`: the argument of a one-argument font macro."""
    argumen = baris.split(" ", 1)[1]
    return argumen[1:-1] if argumen.startswith('"') else argumen


def teks_program():
    """The messages and the pause text, from the program's own source."""
    sumber = baca("src/teks.h")
    teks = dict(re.findall(r'std::string_view (pesan_\w+|jeda)\s*=\s*"([^"]*)";', sumber))
    assert len(teks) >= 6, teks
    # The two failure messages are prefixes of the system's reason.
    return {nama: isi.rstrip() for nama, isi in teks.items()}


def dokumen():
    """Every text for the user, as it reads: the README, both pages, BACA.txt."""
    semua = {"README.md": baca("README.md"), BACA: baca(BACA)}
    semua.update({jalur: tanpa_roff(baca(jalur)) for jalur in HALAMAN})
    return semua


def jalankan(masukan):
    return subprocess.run([PROGRAM], input=masukan, capture_output=True, timeout=60, check=False)


class Pesan(unittest.TestCase):
    def test_pesan_tertulis_persis(self):
        for nama, isi in teks_program().items():
            for jalur, teks in dokumen().items():
                # On Windows the pause is the command processor's, and a
                # failed read or write has no example there.
                if jalur == BACA and nama not in ("pesan_kosong", "pesan_tidak_valid", "pesan_rentang"):
                    continue
                with self.subTest(teks=nama, dokumen=jalur):
                    self.assertIn(isi, teks)

    def test_tidak_disebut_desimal(self):
        for jalur, teks in dokumen().items():
            with self.subTest(dokumen=jalur):
                self.assertIsNone(re.search(r"(?i)decimal|desimal", teks))


class Masukan(unittest.TestCase):
    """The lists of inputs in DESCRIPTION / DESKRIPSI."""

    def dibaca_sebagai(self, jalur):
        baris = baca(jalur).splitlines()
        pasangan = []
        for sebelum, sesudah in zip(baris, baris[1:]):
            cocok = re.fullmatch(r"(?:is read as|dibaca) (-?\d+)[;.]", sesudah)
            if sebelum.startswith(".B ") and cocok:
                pasangan.append((tanpa_roff(argumen_makro(sebelum)), int(cocok.group(1))))
        return pasangan

    def ditolak(self, jalur):
        # The paragraph that says what is refused whatever its value, and its quoted inputs.
        paragraf = tanpa_roff(baca(jalur)).split("\n.PP\n")
        (kalimat,) = [p for p in paragraf if p.startswith(("But a number followed directly by a point or a comma",
                                                           "Namun, bilangan yang langsung diikuti titik atau koma"))]
        return re.findall("\u201c([^\u201d]*)\u201d", kalimat)

    def test_dibaca_sebagai(self):
        for jalur in HALAMAN:
            tabel = self.dibaca_sebagai(jalur)
            self.assertGreaterEqual(len(tabel), 5, jalur)
            for masukan, sisi in tabel:
                with self.subTest(halaman=jalur, masukan=masukan):
                    hasil = jalankan(masukan.encode() + b"\n")
                    self.assertEqual(hasil.stdout, transkrip.transkrip(sisi, 4 * sisi, sisi * sisi))
                    self.assertEqual(hasil.returncode, 0)

    def test_ditolak(self):
        for jalur in HALAMAN:
            tabel = self.ditolak(jalur)
            self.assertGreaterEqual(len(tabel), 4, jalur)
            for masukan in tabel:
                with self.subTest(halaman=jalur, masukan=masukan):
                    hasil = jalankan(masukan.encode() + b"\n")
                    self.assertEqual(hasil.stderr, transkrip.TIDAK_VALID.encode())
                    self.assertEqual(hasil.returncode, 1)


class Contoh(unittest.TestCase):
    """The EXAMPLES / CONTOH blocks: `$ ` lines are run, the others expected."""

    def blok(self, jalur):
        return re.findall(r"^\.EX\n(.*?)^\.EE$", baca(jalur), re.S | re.M)

    def test_contoh_benar(self):
        for jalur in HALAMAN:
            semua = self.blok(jalur)
            self.assertGreaterEqual(len(semua), 3, jalur)
            for blok in semua:
                baris = tanpa_roff(blok).splitlines()
                perintah = [b[2:] for b in baris if b.startswith("$ ")]
                harapan = [b for b in baris if not b.startswith("$ ")]
                with self.subTest(halaman=jalur, perintah=perintah[0]), tempfile.TemporaryDirectory() as folder:
                    env = dict(os.environ, PATH=os.path.dirname(PROGRAM) + os.pathsep + os.environ["PATH"],
                               LC_ALL="C")
                    hasil = subprocess.run(["bash", "-c", "\n".join(perintah)], cwd=folder, env=env,
                                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                           stderr=subprocess.STDOUT, timeout=60, check=False)
                    # roff drops the blanks that end a line; the program writes two.
                    tampil = [b.rstrip() for b in hasil.stdout.decode().splitlines()]
                    self.assertEqual(tampil, harapan)


if __name__ == "__main__":
    unittest.main(verbosity=2)
