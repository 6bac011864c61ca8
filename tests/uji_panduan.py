"""Every code name HACKING.md gives in backticks exists in the tree.

What a span in backticks is, and what is asked of it:
- a command or a sentence (it holds a blank), a setting (`=`), a C++ or
  template name (`::`, `<`), an option (`-x`), an absolute path, a path
  in a build folder, or a name in capitals (a system's constant, a
  variable): not checked;
- a path (it holds `/`): it names a file or folder of the tree, from the
  top or the end of a path from the top (`id/persegi.1`), `*` allowed;
  one in `debian/` only where the tree has `debian/` (the orig tarball
  has none);
- a file name with an extension of the tree's own sources (`.cpp`, `.h`,
  `.py`, `.sh`, `.cmake`, `.inc`, `.in`, `.md`, `.1`): some file of the
  tree bears it; other extensions name what a build or a release makes;
- a lower-case name with an underscore, `name(...)` too: a name in a file
  of `src/`, `tests/` or `fuzz/` (this one aside), outside comments, or a
  file's name without its extension (`.ci/uji_paket`), `*` allowed;
- a single lower-case word may be a command (`fg`) or a test (`dokumen`):
  only in the first column of the glossary is it checked, as a word of
  such a name.

And every file a release holds is named in the guide's layout, so that
nothing ships by accident (a log, an editor's backup). No row of a table
in the guide or the README has more cells than its header: a renderer
drops the rest unseen, as a merge that joins two rows leaves them.

Usage: uji_panduan.py SOURCE_DIR [unittest's arguments]
"""
import fnmatch
import os
import re
import subprocess
import sys
import unittest

SUMBER = os.path.abspath(sys.argv[1])
del sys.argv[1]
EKSTENSI_SUMBER = {".cpp", ".h", ".py", ".sh", ".cmake", ".inc", ".in", ".md", ".1"}
NAMA = re.compile(r"[a-z][a-z0-9]*(?:_[a-z0-9*]+)+")
KATA = re.compile(r"[a-z][a-z0-9]*")


def berkas_pohon(akar):
    """Every file and folder of the tree, relative to it; build folders,
    Git's and a Debian build's left out."""
    semua = []
    for folder, anak, berkas in os.walk(akar):
        anak[:] = [a for a in anak if not a.startswith(("build", ".git", "obj-"))]
        relatif = os.path.relpath(folder, akar)
        for nama in anak + berkas:
            semua.append(os.path.normpath(os.path.join(relatif, nama)))
    return semua


def tanpa_komentar(jalur, teks):
    if jalur.endswith((".cpp", ".h", ".inc")):
        teks = re.sub(r"/\*.*?\*/", "", teks, flags=re.S)
        return re.sub(r"(^|\s)//.*", "", teks)
    return re.sub(r"(?m)^\s*#.*$", "", teks)


def nama_kode(akar):
    """Every name in src/, tests/ and fuzz/ (its seeds aside), and every
    file's name without its extension."""
    nama = set()
    for jalur in berkas_pohon(akar):
        lengkap = os.path.join(akar, jalur)
        if (not jalur.startswith(("src" + os.sep, "tests" + os.sep, "fuzz" + os.sep)) or os.path.isdir(lengkap)
                or jalur.startswith(os.path.join("fuzz", "corpus")) or os.path.samefile(lengkap, __file__)):
            continue
        with open(os.path.join(akar, jalur), encoding="utf-8", errors="replace") as berkas:
            nama.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", tanpa_komentar(jalur, berkas.read())))
    nama.update(os.path.basename(j).split(".")[0] for j in berkas_pohon(akar))
    return nama


def jenis(rentang):
    """What a span in backticks is: (kind, what to look for), kind one of
    None (not checked), "jalur", "berkas", "nama", "kata"."""
    if re.search(r"\s|=|::|<", rentang) or rentang.startswith(("-", "/", "build/")):
        return None, None
    if "/" in rentang:
        return "jalur", rentang.rstrip("/")
    ekstensi = os.path.splitext(rentang)[1]
    if ekstensi and not rentang.startswith("."):
        return ("berkas", rentang) if ekstensi in EKSTENSI_SUMBER else (None, None)
    panggilan = re.fullmatch(r"([a-z][a-z0-9_]*)\(.*\)", rentang)
    if panggilan:
        rentang = panggilan.group(1)
    if NAMA.fullmatch(rentang):
        return "nama", rentang
    if KATA.fullmatch(rentang) and not panggilan:
        return "kata", rentang
    return None, None


def masalah(teks, akar):
    """The spans of a guide that name nothing in the tree at `akar`."""
    pohon = berkas_pohon(akar)
    nama = nama_kode(akar)
    kata = {k for n in nama if n == n.lower() for k in n.split("_") if k}
    glosarium = re.search(r"^## Glossary.*?(?=^## )", teks, re.S | re.M)
    kolom_pertama = set()
    if glosarium:
        for baris in glosarium.group(0).splitlines():
            if baris.startswith("| `"):
                kolom_pertama.update(re.findall(r"`([^`]+)`", baris.split("|")[1]))
    salah = []
    for rentang in sorted(set(re.findall(r"`([^`]+)`", teks))):
        apa, cari = jenis(rentang)
        if apa == "jalur":
            if cari.split("/")[0] == "debian" and not os.path.isdir(os.path.join(akar, "debian")):
                continue
            pola = os.path.normpath(cari)
            ada = any(fnmatch.fnmatchcase(j, pola) or fnmatch.fnmatchcase(j, "*/" + pola) for j in pohon)
        elif apa == "berkas":
            ada = any(fnmatch.fnmatchcase(os.path.basename(j), cari) for j in pohon)
        elif apa == "nama":
            ada = any(fnmatch.fnmatchcase(n, cari) for n in nama)
        elif apa == "kata" and rentang in kolom_pertama:
            ada = cari in kata
        else:
            continue
        if not ada:
            salah.append(rentang)
    return salah


def diabaikan(akar):
    """.gitignore's patterns, as (pattern, anchored, folders only)."""
    pola = []
    try:
        with open(os.path.join(akar, ".gitignore"), encoding="utf-8") as berkas:
            baris_semua = berkas.read().splitlines()
    except FileNotFoundError:
        return pola
    for baris in baris_semua:
        baris = baris.strip()
        if not baris or baris.startswith("#"):
            continue
        folder_saja = baris.endswith("/")
        baris = baris.rstrip("/")
        pola.append((baris.lstrip("/"), "/" in baris, folder_saja))
    return pola


def berkas_rilis(akar):
    """The files a release of the tree holds: Git's, in a checkout of its
    own (what the next commit, and so `git archive`, holds); else, in an
    unpacked tarball, every file but what a build leaves there (a folder
    holding a CMakeCache.txt, or one .gitignore names)."""
    try:
        puncak = subprocess.run(["git", "-C", akar, "rev-parse", "--show-toplevel"], capture_output=True,
                                text=True, timeout=60, check=False)
        if puncak.returncode == 0 and os.path.samefile(puncak.stdout.strip(), akar):
            daftar = subprocess.run(["git", "-C", akar, "ls-files", "-z"], capture_output=True, timeout=60,
                                    check=True).stdout.decode()
            return sorted(j for j in daftar.split("\0") if j)
    except (OSError, subprocess.SubprocessError):
        pass
    pola = diabaikan(akar)

    def abaikan(jalur, folder):
        return any((fnmatch.fnmatchcase(jalur, p) if berjangkar else fnmatch.fnmatchcase(os.path.basename(jalur), p))
                   and (folder or not folder_saja) for p, berjangkar, folder_saja in pola)

    semua = []
    for folder, anak, berkas in os.walk(akar):
        relatif = os.path.relpath(folder, akar)
        anak[:] = [a for a in anak if a != ".git" and not abaikan(os.path.normpath(os.path.join(relatif, a)), True)
                   and not os.path.exists(os.path.join(folder, a, "CMakeCache.txt"))]
        semua += [j for j in (os.path.normpath(os.path.join(relatif, b)) for b in berkas) if not abaikan(j, False)]
    return sorted(j.replace(os.sep, "/") for j in semua)


def tak_tertata(teks, berkas):
    """The files that the guide's layout names nowhere. A row's first
    column gives its folder (`src/`) or files (`.ci/run`, whose folder
    `.ci/` the row's other names are in); a name in the row is a file of
    that folder, or of the top, `*` allowed, or a path from the top
    (`debian/source/format`); a folder in the second column (`corpus/`)
    covers what it holds."""
    tata = re.search(r"^## Layout\n.*?(?=^#)", teks, re.S | re.M)
    baris_tabel = [b.split("|")[1:3] for b in tata.group(0).splitlines() if b.startswith("| `")] if tata else []
    cocok = []
    for pertama, kedua in baris_tabel:
        awal = re.findall(r"`([^`]+)`", pertama)
        dasar = {a if a.endswith("/") else os.path.dirname(a) + "/" if "/" in a else "" for a in awal}
        cocok += [(a, False) for a in awal if not a.endswith("/")]
        cocok += [(a, False) for a in re.findall(r"`([^`]+/[^`]*[^/`])`", kedua)]
        for nama in awal + re.findall(r"`([^`]+)`", kedua):
            for d in dasar:
                cocok.append((d + nama, nama.endswith("/") and nama not in awal))
    return [j for j in berkas
            if not any(j.startswith(pola) if isi else fnmatch.fnmatchcase(j, pola) for pola, isi in cocok)]


def sel(baris):
    """A table row's cells: split at each | that no backslash escapes,
    the row's outer ones dropped."""
    isi = baris.strip()
    isi = isi[1:] if isi.startswith("|") else isi
    isi = isi[:-1] if isi.endswith("|") and not isi.endswith("\\|") else isi
    return re.split(r"(?<!\\)\|", isi)


def baris_berlebih(teks):
    """The rows, as (line number, cells, the header's cells), of every
    table in `teks` that have more cells than their header; fenced code
    left out."""
    salah = []
    kepala, pagar = None, False
    baris_semua = teks.splitlines()
    for nomor, baris in enumerate(baris_semua, 1):
        if baris.startswith("```"):
            pagar = not pagar
        if pagar or not baris.startswith("|"):
            kepala = None
        elif kepala is None:
            berikut = baris_semua[nomor] if nomor < len(baris_semua) else ""
            if re.fullmatch(r"\|?(\s*:?-+:?\s*\|)*\s*:?-+:?\s*\|?\s*", berikut):
                kepala = len(sel(baris))
        elif len(sel(baris)) > kepala:
            salah.append((nomor, len(sel(baris)), kepala))
    return salah


class Panduan(unittest.TestCase):
    def test_setiap_nama_ada(self):
        with open(os.path.join(SUMBER, "HACKING.md"), encoding="utf-8") as berkas:
            salah = masalah(berkas.read(), SUMBER)
        self.assertEqual(salah, [], "named in HACKING.md, found in no file of src/, tests/ or fuzz/, nor as a file")

    def test_jenis_rentang(self):
        tabel = [
            ("cmake --workflow --preset uji", None), ("DEB_BUILD_OPTIONS=nocheck", None),
            ("std::cin", None), ("-fstack-protector-strong", None), ("/usr/bin/persegi", None),
            ("build/rilis/", None), ("SIGTTIN", None), ("persegi_1.0.0-1.dsc", None), (".buildinfo", None),
            ("src/teks.h", "jalur"), ("jeda_*.cpp", "berkas"), ("HACKING.md", "berkas"),
            ("tunggu_satu_tombol", "nama"), ("terminal_satu_tombol(true)", "nama"), ("label_*", "nama"),
            ("catat", "kata"), ("project()", None),
        ]
        for rentang, harapan in tabel:
            with self.subTest(rentang=rentang):
                self.assertEqual(jenis(rentang)[0], harapan)

    def test_nama_yang_hilang_ditemukan(self):
        # Each a name that once stood in the guide, or a file that never was.
        panduan = ("`tunggu_satu_tombol` `terminal_pulihkan` `src/teks.h` `src/tidak_ada.cpp` `hilang.py`\n"
                   "## Glossary\n| `tangani`, `catat` | handle | |\n| `sinyal` | `kecuali` | |\n## After\n")
        self.assertEqual(masalah(panduan, SUMBER), ["hilang.py", "src/tidak_ada.cpp", "tangani", "terminal_pulihkan"])


    def test_tabel_tanpa_sel_lebih(self):
        for nama in ("HACKING.md", "README.md"):
            with self.subTest(berkas=nama), open(os.path.join(SUMBER, nama), encoding="utf-8") as berkas:
                self.assertEqual(baris_berlebih(berkas.read()), [],
                                 f"rows of {nama}'s tables (line, cells, header's cells) with more cells than the header")

    def test_sel_lebih_ditemukan(self):
        kepala = "| folder | what |\n|---|---|\n"
        tabel = [
            ("| `src/` | the code |\n", []),
            ("| `src/` | the code |\n| `bench/` | figures |`tombol.py` keys |\n", [(4, 3, 2)]),
            ("| `src/` | the code | |\n", [(3, 3, 2)]),
            ("| `src/` | `a \\| b` escaped |\n", []),
            ("| `src/` | the code\n", []),
            ("\n| `src/` | the code | more |\n", []),
            ("| `src/` | the code |\n\n| a | b | c |\n| :-- | --: | --- |\n| 1 | 2 | 3 |\n", []),
            ("```\n| `src/` | a | b | c |\n```\n", []),
        ]
        for isi, harapan in tabel:
            with self.subTest(isi=isi):
                self.assertEqual(baris_berlebih(kepala + isi), harapan)

    def test_setiap_berkas_di_tata_letak(self):
        with open(os.path.join(SUMBER, "HACKING.md"), encoding="utf-8") as berkas:
            salah = tak_tertata(berkas.read(), berkas_rilis(SUMBER))
        self.assertEqual(salah, [], "files of the tree that the layout of HACKING.md does not name")

    def test_berkas_liar_ditemukan(self):
        panduan = ("## Layout\n\n| folder | what |\n|---|---|\n| `src/` | `dialog.cpp` the dialogue |\n"
                   "| `fuzz/` | `corpus/` the seeds; `jalankan.sh` |\n| `paket/` | `lisensi_*.txt` |\n"
                   "| `.ci/run` | CI; `uji_paket` one release |\n| `LICENSE` | the licence |\n\n## After\n"
                   "`build.log` `src/teks.h`\n")
        berkas = ["LICENSE", "build.log", "src/dialog.cpp", "src/teks.h", "src/dialog.cpp~", "fuzz/corpus/lima",
                  "fuzz/fuzz-0.log", "fuzz/jalankan.sh", "paket/lisensi_gcc.txt", "paket/BACA.txt", ".ci/run",
                  ".ci/uji_paket", "uji_paket", "src/corpus/lima"]
        self.assertEqual(tak_tertata(panduan, berkas), ["build.log", "src/teks.h", "src/dialog.cpp~", "fuzz/fuzz-0.log",
                                                        "paket/BACA.txt", "uji_paket", "src/corpus/lima"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
