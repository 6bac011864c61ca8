"""How a test script ends, for ctest: unittest's own report, then status
77, the tests' SKIP_RETURN_CODE, when every test in it was skipped for a
tool this machine lacks, so that ctest counts it skipped, not passed. A
script that skipped only some says so in unittest's summary."""
import sys
import unittest

DILEWATI = 77


def jalankan(argv=None):
    hasil = unittest.main(argv=argv, verbosity=2, exit=False).result
    if not hasil.wasSuccessful():
        sys.exit(1)
    # A skipped subtest is one case of a test that ran.
    utuh = [uji for uji, _ in hasil.skipped if not hasattr(uji, "test_case")]
    sys.exit(DILEWATI if hasil.testsRun and len(utuh) == hasil.testsRun else 0)
