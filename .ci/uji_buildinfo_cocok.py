"""tools/buildinfo_cocok.py against a small made-up chroot: it passes a
build whose .buildinfo and CMake cache match the chroot, and fails, saying
what, on each way they can part.

Usage: python3 .ci/uji_buildinfo_cocok.py
"""
import os
import subprocess
import sys
import tempfile
import unittest

PERIKSA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "buildinfo_cocok.py")

STATUS = """Package: cmake
Status: install ok installed
Architecture: amd64
Version: 3.25.1-1

Package: python3-minimal
Status: install ok installed
Architecture: amd64
Version: 3.11.2-1

Package: g++-12
Status: install ok installed
Architecture: amd64
Version: 12.2.0-14

Package: libc6
Status: install ok installed
Architecture: arm64
Version: 2.36-9

Package: ninja-build
Status: deinstall ok config-files
Architecture: amd64
Version: 1.11.1-2
"""
BERKAS = {
    "cmake": ["/usr/bin/cmake", "/usr/share/cmake-3.25", "/usr/share/cmake-3.25/Modules",
              "/usr/share/cmake-3.25/Modules/X.cmake"],
    "python3-minimal": ["/usr/bin/python3.11"],
    "g++-12": ["/usr/bin/x86_64-linux-gnu-g++-12"],
    "libc6:arm64": ["/lib/ld-linux-aarch64.so.1"],
    "ninja-build": ["/usr/bin/ninja"],
}
# The files on disk, /usr merged; the folders the links need.
DISK = ["usr/bin/cmake", "usr/share/cmake-3.25/Modules/X.cmake", "usr/bin/python3.11", "usr/bin/x86_64-linux-gnu-g++-12",
        "usr/lib/ld-linux-aarch64.so.1", "usr/bin/ninja", "root/.pyenv/shims/python3"]
BUILDINFO = ["cmake (= 3.25.1-1)", "python3-minimal (= 3.11.2-1)", "g++-12 (= 12.2.0-14)", "libc6:arm64 (= 2.36-9)"]
CACHE = [
    "CMAKE_COMMAND:INTERNAL=/usr/bin/cmake",
    # through a relative link and an alternative's absolute one
    "_Python3_EXECUTABLE:INTERNAL=/usr/bin/python3",
    "CMAKE_CXX_COMPILER:FILEPATH=/usr/bin/c++",
    # listed by its name before /usr was merged
    "PERSEGI_LOADER:FILEPATH=/usr/lib/ld-linux-aarch64.so.1",
    "CMAKE_ROOT:INTERNAL=/usr/share/cmake-3.25",
    "CMAKE_INSTALL_PREFIX:PATH=/opt/tujuan",
    "persegi_BINARY_DIR:STATIC=/build/persegi-1.0.0/obj",
    "PERSEGI_KOSONG:PATH=/usr/local/lib/python3.11/dist-packages",
]

# Each way to part, and what the failure must say.
SALAH = [
    ("a foreign python3", {"cache": ["_Python3_EXECUTABLE:INTERNAL=/root/.pyenv/shims/python3"]},
     "/root/.pyenv/shims/python3, of no package"),
    ("a file of a package the .buildinfo omits", {"cache": ["X:FILEPATH=/usr/bin/ninja"]},
     "/usr/bin/ninja, of ninja-build"),
    ("a version the chroot lacks", {"buildinfo": ["cmake (= 3.25.1-2)"]}, "lists cmake 3.25.1-2"),
    ("a package the chroot lacks", {"buildinfo": ["qemu-user (= 1:7.2)"]}, "lists qemu-user 1:7.2"),
    ("the other architecture's libc6", {"buildinfo": ["libc6:armhf (= 2.36-9)"]}, "lists libc6:armhf"),
]


def buat(akar, buildinfo, cache):
    """The chroot under akar, and its .buildinfo and cache beside it."""
    info = os.path.join(akar, "var/lib/dpkg/info")
    os.makedirs(info)
    with open(os.path.join(akar, "var/lib/dpkg/status"), "w", encoding="utf-8") as f:
        f.write(STATUS)
    for paket, daftar in BERKAS.items():
        with open(os.path.join(info, paket + ".list"), "w", encoding="utf-8") as f:
            f.write("\n".join(["/.", "/usr"] + daftar) + "\n")
    for jalur in DISK:
        os.makedirs(os.path.dirname(os.path.join(akar, jalur)), exist_ok=True)
        open(os.path.join(akar, jalur), "w", encoding="utf-8").close()
    os.symlink("usr/lib", os.path.join(akar, "lib"))
    os.symlink("python3.11", os.path.join(akar, "usr/bin/python3"))
    os.makedirs(os.path.join(akar, "etc/alternatives"))
    os.symlink("/usr/bin/x86_64-linux-gnu-g++-12", os.path.join(akar, "etc/alternatives/c++"))
    os.symlink("/etc/alternatives/c++", os.path.join(akar, "usr/bin/c++"))
    os.makedirs(os.path.join(akar, "usr/local/lib/python3.11/dist-packages"))
    os.makedirs(os.path.join(akar, "opt/tujuan"))
    berkas_buildinfo = os.path.join(akar, "..", "b.buildinfo")
    with open(berkas_buildinfo, "w", encoding="utf-8") as f:
        f.write("Format: 1.0\nSource: persegi\nInstalled-Build-Depends:\n " + ",\n ".join(buildinfo) + "\n"
                "Environment:\n DEB_BUILD_OPTIONS=\"parallel=2\"\n")
    berkas_cache = os.path.join(akar, "..", "CMakeCache.txt")
    with open(berkas_cache, "w", encoding="utf-8") as f:
        f.write("# This is the CMakeCache file.\n//A comment\n" + "\n".join(cache) + "\n")
    return subprocess.run([sys.executable, PERIKSA, akar, "/build", berkas_buildinfo, berkas_cache],
                          capture_output=True, text=True, timeout=60, check=False)


class BuildinfoCocok(unittest.TestCase):
    def test_cocok(self):
        with tempfile.TemporaryDirectory() as folder:
            hasil = buat(os.path.join(folder, "akar"), BUILDINFO, CACHE)
        self.assertEqual(hasil.returncode, 0, hasil.stderr)
        self.assertIn("the .buildinfo's 4 packages are the chroot's, and the 5 files and folders", hasil.stdout)

    def test_berbeda(self):
        for nama, ubah, pesan in SALAH:
            with self.subTest(nama), tempfile.TemporaryDirectory() as folder:
                hasil = buat(os.path.join(folder, "akar"), BUILDINFO + ubah.get("buildinfo", []),
                             CACHE + ubah.get("cache", []))
                self.assertEqual(hasil.returncode, 1, hasil.stdout + hasil.stderr)
                self.assertIn(pesan, hasil.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
