"""A user's own install: a plain build of the source tree, no build type
given, installed under a prefix of their choice. It must be optimised, run,
and bring both manual pages where man finds them, the licence and the
changelog, and nothing that only the Debian package needs.

Usage: uji_pasang.py CMAKE SOURCE VERSION [unittest's arguments]
"""
import gzip
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

import jalan_uji
import transkrip

CMAKE, SUMBER, VERSI = sys.argv[1:4]
del sys.argv[1:4]

# The pages of each language: where they are installed, how man is asked
# for them, and a heading only that language has. man-db searches language
# subfolders of MANPATH, not of -M.
HALAMAN = [
    ("en", "share/man/man1/persegi.1.gz", lambda man: (["-M", man], {}), "NAME"),
    ("id", "share/man/id/man1/persegi.1.gz", lambda man: (["-L", "id"], {"MANPATH": man}), "NAMA"),
]


def lingkungan(**tambahan):
    """The caller's environment without what would steer cmake or man."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("CMAKE_BUILD_TYPE", "CMAKE_GENERATOR", "CMAKE_CONFIGURATION_TYPES", "CMAKE_BUILD_PARALLEL_LEVEL",
                        "MANPATH", "MANOPT", "LANGUAGE", "MANSECT", "MANPAGER", "PAGER")}
    env.update(LC_ALL="C.UTF-8", MANROFFSEQ="", MANWIDTH="80")
    env.update(tambahan)
    return env


def pekerjaan():
    """How the nested build takes its jobs: from the jobserver of the make
    that runs this test, when this process can reach it, or else -j of its
    own, with make's variables dropped, which would only tell it of a
    jobserver it cannot reach. Gives (argument, environment, descriptors)."""
    cocok = re.search(r"--jobserver-auth=(\S+)", os.environ.get("MAKEFLAGS", ""))
    if cocok:
        auth = cocok.group(1)
        try:
            if auth.startswith("fifo:"):
                if stat.S_ISFIFO(os.stat(auth[len("fifo:"):]).st_mode):
                    return [], lingkungan(), ()
            else:
                fd = tuple(int(n) for n in auth.split(","))
                if all(stat.S_ISFIFO(os.fstat(n).st_mode) for n in fd):
                    return [], lingkungan(), fd
        except (OSError, ValueError):
            pass
    env = {k: v for k, v in lingkungan().items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    return ["-j", str(os.cpu_count() or 2)], env, ()


def man(*argumen, **tambahan):
    return subprocess.run(["man", *argumen], env=lingkungan(**tambahan), stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=60, check=False)


class Pasang(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.bangun = os.path.join(cls.folder.name, "bangun")
        cls.prefiks = os.path.join(cls.folder.name, "prefiks")
        jobs, env, fd = pekerjaan()
        for perintah in ([CMAKE, "-S", SUMBER, "-B", cls.bangun],
                         [CMAKE, "--build", cls.bangun, *jobs, "--target", "persegi", "persegi_dokumen"],
                         [CMAKE, "--install", cls.bangun, "--prefix", cls.prefiks]):
            # The strictest umask: what an install makes must be readable by all all the same.
            subprocess.run(perintah, env=env, pass_fds=fd, check=True, stdout=subprocess.DEVNULL, timeout=240,
                           umask=0o077)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_bangun_teroptimasi(self):
        with open(os.path.join(self.bangun, "CMakeCache.txt"), encoding="utf-8") as berkas:
            tipe = re.findall(r"^CMAKE_BUILD_TYPE:\w+=(.*)$", berkas.read(), re.MULTILINE)
        self.assertEqual(tipe, ["Release"])

    def test_program_berjalan(self):
        hasil = subprocess.run([os.path.join(self.prefiks, "bin", "persegi")], input=b"5\n",
                               capture_output=True, timeout=30, check=False)
        self.assertEqual(hasil.returncode, 0, hasil.stderr)
        self.assertEqual(hasil.stdout, transkrip.transkrip(5, 20, 25))

    def test_halaman_manual(self):
        jalan_uji.perlu(self, "man")
        man_dir = os.path.join(self.prefiks, "share", "man")
        for bahasa, jalur, cara, judul in HALAMAN:
            with self.subTest(bahasa=bahasa):
                halaman = os.path.join(self.prefiks, jalur)
                with open(halaman, "rb") as berkas:
                    kepala = berkas.read(10)
                # gzip -9n: no name and no time stamp, the best compression
                self.assertEqual(kepala[:3], b"\x1f\x8b\x08")
                self.assertEqual(kepala[3] & 0x08, 0, "a file name in the header")
                self.assertEqual(kepala[4:8], b"\0\0\0\0", "a time stamp in the header")
                self.assertEqual(kepala[8], 2)
                with gzip.open(halaman, "rt", encoding="utf-8") as berkas:
                    th = berkas.readline()
                self.assertIn(f'"persegi {VERSI}"', th)

                argumen, env = cara(man_dir)
                dicari = man(*argumen, "-w", "persegi", **env)
                self.assertEqual(dicari.stdout.strip(), halaman, dicari.stderr)

                jalan_uji.perlu(self, *jalan_uji.MAN_TAMPIL)
                tampil = man("--warnings", "-E", "UTF-8", "-l", halaman)
                self.assertEqual(tampil.stderr, "")
                self.assertEqual(tampil.returncode, 0)
                self.assertIn("\n" + judul + "\n", tampil.stdout)
                self.assertRegex(tampil.stdout, rf"\npersegi {re.escape(VERSI)} +\S+ +PERSEGI\(1\)\n*$")

    def test_mode_tetap(self):
        """0755 for folders and the program, 0644 for the rest, under umask 077."""
        mode = {}
        for akar, folder, berkas in os.walk(self.prefiks):
            for nama in folder + berkas:
                jalur = os.path.join(akar, nama)
                mode[os.path.relpath(jalur, self.prefiks)] = os.stat(jalur).st_mode & 0o7777
        self.assertIn("share/doc/persegi", mode)
        diharapkan = {jalur: 0o755 if os.path.isdir(os.path.join(self.prefiks, jalur)) or jalur == "bin/persegi"
                      else 0o644 for jalur in mode}
        self.assertEqual({j: oct(m) for j, m in mode.items()}, {j: oct(m) for j, m in diharapkan.items()})

    def test_pasang_di_folder_yang_belum_ada(self):
        """DESTDIR and the prefix, relative or absolute, neither there yet:
        the install puts everything where CMake says, and every folder it
        makes is open to all, under umask 077."""
        dipasang = {os.path.relpath(os.path.join(akar, nama), self.prefiks)
                    for akar, folder, berkas in os.walk(self.prefiks) for nama in folder + berkas}
        for nama, prefiks, destdir in [("relative prefix", "tahap/usr", None),
                                       ("relative DESTDIR", "/usr/local", "paket/akar"),
                                       ("both relative", "tahap", "paket"),
                                       ("absolute DESTDIR", "/usr", "")]:
            with self.subTest(nama), tempfile.TemporaryDirectory() as kerja:
                env = lingkungan()
                env.pop("DESTDIR", None)
                if destdir is not None:
                    env["DESTDIR"] = destdir or os.path.join(kerja, "mutlak")
                try:
                    pasang = subprocess.run([CMAKE, "--install", self.bangun, "--prefix", prefiks], env=env,
                                            cwd=kerja, capture_output=True, text=True, timeout=60, umask=0o077,
                                            check=False)
                except subprocess.TimeoutExpired:
                    self.fail(f"the install did not end within 60 s (prefix {prefiks}, DESTDIR {destdir})")
                self.assertEqual(pasang.returncode, 0, pasang.stderr)
                # As CMake takes them: the prefix from the folder it runs in, DESTDIR before it.
                akar = os.path.join(kerja, prefiks)
                if destdir is not None:
                    akar = os.path.join(kerja, env["DESTDIR"]) + os.path.normpath(akar)
                akar = os.path.relpath(akar, kerja)
                diharapkan = {}
                for jalur in dipasang:
                    lengkap = os.path.join(akar, jalur)
                    diharapkan[lengkap] = 0o755 if os.path.isdir(os.path.join(self.prefiks, jalur)) \
                        or jalur == "bin/persegi" else 0o644
                    while os.path.dirname(lengkap):
                        lengkap = os.path.dirname(lengkap)
                        diharapkan[lengkap] = 0o755
                ada = {os.path.relpath(os.path.join(a, n), kerja): oct(os.stat(os.path.join(a, n)).st_mode & 0o7777)
                       for a, folder, berkas in os.walk(kerja) for n in folder + berkas}
                self.assertEqual(ada, {j: oct(m) for j, m in diharapkan.items()})

    def test_lisensi_dan_changelog(self):
        """The licence and the changelog travel with the program."""
        for nama in ("LICENSE", "CHANGELOG.md"):
            terpasang = os.path.join(self.prefiks, "share", "doc", "persegi", nama)
            with self.subTest(nama), open(terpasang, "rb") as a, open(os.path.join(SUMBER, nama), "rb") as b:
                self.assertTrue(a.read() == b.read(), f"the installed {nama} is not the tree's")

    def test_tanpa_override_lintian(self):
        for akar, folder, berkas in os.walk(self.prefiks):
            for nama in folder + berkas:
                self.assertNotIn("lintian", os.path.join(akar, nama))


class PasangMultiKonfigurasi(unittest.TestCase):
    """The same plain build and install with a generator of several
    configurations: it builds the optimised one, and installs what it built.
    On Linux that generator is Ninja's, one of the set-up packages."""

    @unittest.skipUnless(shutil.which("ninja"), "no ninja on PATH (Debian: ninja-build)")
    def test_membangun_dan_memasang_release(self):
        with tempfile.TemporaryDirectory() as folder:
            bangun, prefiks = os.path.join(folder, "bangun"), os.path.join(folder, "prefiks")
            for perintah in ([CMAKE, "-S", SUMBER, "-B", bangun, "-G", "Ninja Multi-Config"],
                             [CMAKE, "--build", bangun, "--target", "persegi", "persegi_dokumen"],
                             [CMAKE, "--install", bangun, "--prefix", prefiks]):
                subprocess.run(perintah, env=lingkungan(), check=True, stdout=subprocess.DEVNULL, timeout=240)
            dibangun = sorted(k for k in ("Debug", "Release", "RelWithDebInfo", "MinSizeRel")
                              if os.path.exists(os.path.join(bangun, k, "persegi")))
            self.assertEqual(dibangun, ["Release"])
            with open(os.path.join(bangun, "Release", "persegi"), "rb") as a, \
                    open(os.path.join(prefiks, "bin", "persegi"), "rb") as b:
                self.assertTrue(a.read() == b.read(), "the installed program is not the one built")


if __name__ == "__main__":
    jalan_uji.jalankan()
