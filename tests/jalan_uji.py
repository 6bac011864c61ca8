"""How a test script ends, for ctest: unittest's own report, then status
77, the tests' SKIP_RETURN_CODE, when every test in it was skipped for a
tool this machine lacks, so that ctest counts it skipped, not passed. A
script that skipped only some says so in unittest's summary."""
import shutil
import sys
import unittest

DILEWATI = 77
# The Debian package of each tool a case may need, for the reason of its skip.
PAKET = {"ninja": "ninja-build", "script": "bsdutils", "setsid": "util-linux", "unshare": "util-linux",
         "man": "man-db", "nroff": "groff-base", "tbl": "groff-base", "preconv": "groff-base", "col": "bsdextrautils"}
# What man -l runs to show a page.
MAN_TAMPIL = ("man", "preconv", "tbl", "nroff", "col")


def tanpa(*alat):
    """Why a case that runs each of `alat` cannot run here: the first that
    is not on PATH, or None."""
    for nama in alat:
        if shutil.which(nama) is None:
            return f"no {nama} on PATH" + (f" (Debian: {PAKET[nama]})" if nama in PAKET else "")
    return None


def perlu(uji, *alat):
    """Skips the test or subtest `uji` (a TestCase) unless each of `alat` is
    on PATH, with the reason."""
    sebab = tanpa(*alat)
    if sebab:
        uji.skipTest(sebab)


def jalankan(argv=None):
    hasil = unittest.main(argv=argv, verbosity=2, exit=False).result
    if not hasil.wasSuccessful():
        sys.exit(1)
    # A skipped subtest is one case of a test that ran.
    utuh = [uji for uji, _ in hasil.skipped if not hasattr(uji, "test_case")]
    sys.exit(DILEWATI if hasil.testsRun and len(utuh) == hasil.testsRun else 0)
