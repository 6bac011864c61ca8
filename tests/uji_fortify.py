"""PERSEGI_PENGERASAN=ON fortifies libc's calls at level 2 only where no
level is given: a level in a distribution's flags (openSUSE's
-D_FORTIFY_SOURCE=3, Arch's and Fedora's through -Wp,) or in the
compiler's own defaults (Ubuntu's GCC) stays as it is. Each row configures
the tree and reads the level that the program's own source is compiled
with, from the compile command CMake wrote.

Usage: uji_fortify.py CMAKE SOURCE CXX [unittest's arguments]
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import unittest

import jalan_uji

CMAKE, SUMBER, CXX = sys.argv[1:4]
del sys.argv[1:4]


def tingkat(perintah, folder=None):
    """The level of _FORTIFY_SOURCE a compile command gives, or None."""
    makro = subprocess.run(perintah + ["-E", "-dM"], cwd=folder, capture_output=True, text=True, timeout=120,
                           check=True).stdout
    cocok = re.search(r"^#define _FORTIFY_SOURCE (\d+)$", makro, re.MULTILINE)
    return int(cocok.group(1)) if cocok else None


class TingkatFortify(unittest.TestCase):
    def test_tingkat_yang_diberi_tetap(self):
        # The flags, the options, the level they give themselves (None: the
        # compiler's own, or else 2, the project's).
        tabel = [("", ["-DCMAKE_BUILD_TYPE=Release"], None),
                 ("-O2 -D_FORTIFY_SOURCE=3", ["-DCMAKE_BUILD_TYPE=None"], 3),
                 ("-O2 -Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=3", ["-DCMAKE_BUILD_TYPE=RelWithDebInfo"], 3),
                 ("-O2 -Wp,-D_FORTIFY_SOURCE=1", ["-DCMAKE_BUILD_TYPE=None"], 1),
                 ("", ["-DCMAKE_BUILD_TYPE=Release", "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -D_FORTIFY_SOURCE=3"], 3)]
        for flags, opsi, diberi in tabel:
            with self.subTest(flags=flags, opsi=opsi), tempfile.TemporaryDirectory() as bangun:
                env = {k: v for k, v in os.environ.items() if not k.startswith(("CMAKE_", "CXXFLAGS", "CPPFLAGS"))}
                env.update(CXX=CXX, CXXFLAGS=flags)
                subprocess.run([CMAKE, "-S", SUMBER, "-B", bangun, "-DBUILD_TESTING=OFF", "-DPERSEGI_PENGERASAN=ON",
                                "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON", *opsi], env=env, stdout=subprocess.DEVNULL,
                               check=True, timeout=240)
                with open(os.path.join(bangun, "compile_commands.json"), encoding="utf-8") as berkas:
                    main = next(p for p in json.load(berkas) if os.path.basename(p["file"]) == "main.cpp")
                # The same command, preprocessing alone.
                perintah = shlex.split(main["command"])
                i = perintah.index("-o")
                perintah = [k for k in perintah[:i] + perintah[i + 2:] if k != "-c"]
                harapan = diberi or tingkat([CXX, *shlex.split(flags), "-O2", "-x", "c++", os.devnull]) or 2
                self.assertEqual(tingkat(perintah, main["directory"]), harapan, shlex.join(perintah))


if __name__ == "__main__":
    jalan_uji.jalankan()
