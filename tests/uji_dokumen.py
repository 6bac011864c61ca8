"""What the manual pages and the README say, held against the real program.

- Every text of transkrip.py (the prompt, each message, the pause) stands
  in the README, in both pages and in the Windows ZIP's BACA.txt exactly
  as the program writes it, but where TIDAK_DI says it need not.
- None of them calls a refused input a decimal: to an Indonesian reader
  "1.000" is a thousand, and it is refused all the same.
- Each input a page lists with the side it is read as gives that side, and
  each input a page lists as refused is refused. A page marks each list
  with a comment that names this test, so that a rewording moves no test.
- Each EXAMPLES block, run in bash, writes what the page shows.
- Each page, as man shows it in 80 columns, has no line wider than that;
  no example line is wider than 60, and at no width does a line end in
  an opening parenthesis.

Usage: uji_dokumen.py PROGRAM SOURCE_DIR [unittest's arguments]
"""
import os
import re
import subprocess
import sys
import tempfile
import unicodedata
import unittest

import jalan_uji
import transkrip

PROGRAM = os.path.abspath(sys.argv[1])
SUMBER = sys.argv[2]
del sys.argv[1:3]
HALAMAN = ["man/persegi.1", "man/id/persegi.1"]
BACA = "paket/BACA.txt"
# The comments that mark a page's lists of inputs.
TANDA_DIBACA = '.\\" tests/uji_dokumen.py: each input below gives the side that follows it.'
TANDA_DITOLAK = '.\\" tests/uji_dokumen.py: each quoted input of this paragraph is refused.'

# The roff escapes the pages use, as they render in a UTF-8 terminal.
LOLOS_ROFF = {r"\(lq": "\u201c", r"\(rq": "\u201d", r"\(aq": "'", r"\(rs": "\\", r"\(+-": "\u00b1",
              r"\('e": "\u00e9", r"\[Eu]": "\u20ac", r"\(mu": "\u00d7", r"\-": "-", r"\ ": " ", r"\&": "",
              r"\fB": "", r"\fI": "", r"\fP": "", r"\fR": "",
              r"\%": "", r"\(ha": "^"}

# What the program writes, every text the end-to-end tests hold, read from
# transkrip.py itself, so that a new one is on every page unless named
# here; the two failure messages are prefixes of the system's reason.
TEKS = {nama: isi.rstrip() for nama, isi in vars(transkrip).items() if nama.isupper() and isinstance(isi, str)}
# Where a text need not stand. On Windows the pause is the command
# processor's, in its own words for each version and language (the
# program's tests know Wine's), and a failed read or write has no example
# there; BACA.txt names the prompt by its words alone.
TIDAK_DI = {"JEDA_WINDOWS": {"README.md", BACA, *HALAMAN}, "GAGAL_BACA": {BACA},
            "GAGAL_TULIS": {BACA}, "PROMPT": {BACA}}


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


def bertanda(jalur, tanda, akhir):
    """The source lines that follow the one comment `tanda` in a page, up to
    the first line that starts with one of `akhir`."""
    baris = baca(jalur).splitlines()
    letak = [i for i, b in enumerate(baris) if b == tanda]
    assert len(letak) == 1, f"{jalur}: {len(letak)} lines {tanda!r}, not one"
    bagian = []
    for b in baris[letak[0] + 1:]:
        if b.startswith(akhir):
            break
        bagian.append(b)
    return bagian


def dokumen():
    """Every text for the user, as it reads: the README, both pages, BACA.txt."""
    semua = {"README.md": baca("README.md"), BACA: baca(BACA)}
    semua.update({jalur: tanpa_roff(baca(jalur)) for jalur in HALAMAN})
    return semua


def lebar(baris):
    """Display columns: East Asian wide characters take two, combining marks none."""
    return sum(0 if unicodedata.combining(c) else 2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in baris)


def jalankan(masukan):
    return subprocess.run([PROGRAM], input=masukan, capture_output=True, timeout=60, check=False)


class Pesan(unittest.TestCase):
    def test_pesan_tertulis_persis(self):
        self.assertGreaterEqual(len(TEKS), 7, "the texts read from transkrip.py")
        semua = dokumen()
        for nama, isi in TEKS.items():
            for jalur in sorted(semua.keys() - TIDAK_DI.get(nama, set())):
                with self.subTest(teks=nama, dokumen=jalur):
                    if isi not in semua[jalur]:  # the file and the text, not the whole document
                        self.fail(f"{jalur} lacks {nama}: {isi!r}")

    def test_tidak_disebut_desimal(self):
        for jalur, teks in dokumen().items():
            with self.subTest(dokumen=jalur):
                self.assertIsNone(re.search(r"(?i)decimal|desimal", teks))


class Masukan(unittest.TestCase):
    """The lists of inputs in DESCRIPTION / DESKRIPSI."""

    def dibaca_sebagai(self, jalur):
        # Each `.B INPUT` of the marked list, and the first number of the line after it.
        baris = bertanda(jalur, TANDA_DIBACA, (".RE", ".PP", ".SH"))
        pasangan = []
        for sebelum, sesudah in zip(baris, baris[1:]):
            if sebelum.startswith(".B "):
                sisi = re.search(r"-?\d+", sesudah)
                self.assertIsNotNone(sisi, f"{jalur}: no side after {sebelum!r}")
                pasangan.append((tanpa_roff(argumen_makro(sebelum)), int(sisi.group(0))))
        return pasangan

    def ditolak(self, jalur):
        # The quoted inputs of the marked paragraph.
        paragraf = tanpa_roff("\n".join(bertanda(jalur, TANDA_DITOLAK, (".PP", ".SH", ".TP"))))
        return re.findall("\u201c([^\u201d]*)\u201d", paragraf)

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
            self.assertGreaterEqual(len(tabel), 5, jalur)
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


def tampilan(jalur, kolom):
    """The page as man shows it in a terminal of that many columns, in UTF-8."""
    with tempfile.TemporaryDirectory() as folder:
        halaman = os.path.join(folder, "persegi.1")
        with open(halaman, "w", encoding="utf-8") as berkas:
            berkas.write(baca(jalur).replace("@PROJECT_VERSION@", "1.0.0")
                         .replace("@persegi_tanggal_rilis@", "2026-12-31"))
        env = dict(os.environ, MANWIDTH=str(kolom), LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
        env.pop("MANPAGER", None)
        env.pop("PAGER", None)
        hasil = subprocess.run(["man", "-l", halaman], env=env, capture_output=True, timeout=60, check=False)
    return hasil.returncode, hasil.stderr, hasil.stdout.decode("utf-8").splitlines()


class Lebar(unittest.TestCase):
    def test_halaman_dalam_80_kolom(self):
        # As man shows each page in an 80-column terminal, in UTF-8.
        jalan_uji.perlu(self, *jalan_uji.MAN_TAMPIL)
        for jalur in HALAMAN:
            with self.subTest(halaman=jalur):
                status, galat, tampil = tampilan(jalur, 80)
                self.assertEqual(status, 0, galat)
                self.assertGreater(len(tampil), 50, "man showed too little of the page")
                lebar_lebih = [(lebar(b), b) for b in tampil if lebar(b) > 80]
                self.assertEqual(lebar_lebih, [])

    def test_contoh_dalam_60_kolom(self):
        # An example line is not broken by man, so it must fit a narrow terminal.
        for jalur in HALAMAN:
            for blok in re.findall(r"^\.EX\n(.*?)^\.EE$", baca(jalur), re.S | re.M):
                for baris in tanpa_roff(blok).splitlines():
                    with self.subTest(halaman=jalur, baris=baris):
                        self.assertLessEqual(lebar(baris), 60)

    def test_tanpa_kurung_terputus(self):
        # No line of any width ends in an opening parenthesis, with or
        # without the hyphen of a word broken behind it.
        jalan_uji.perlu(self, *jalan_uji.MAN_TAMPIL)
        for jalur in HALAMAN:
            for kolom in range(40, 81):
                with self.subTest(halaman=jalur, kolom=kolom):
                    status, galat, tampil = tampilan(jalur, kolom)
                    self.assertEqual(status, 0, galat)
                    putus = [b for b in tampil if re.search("\\([\u2010-]?$", b)]
                    self.assertEqual(putus, [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
