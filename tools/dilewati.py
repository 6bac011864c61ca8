"""Lists what a ctest run skipped, from its Testing/Temporary/LastTest.log,
and fails unless each skip's reason is one the caller expects: a case
skipped for a tool this machine lacks passes in ctest's count, so only its
own output tells.

Usage: tools/dilewati.py LASTTEST_LOG [REASON_REGEX]
  REASON_REGEX  the reasons allowed (matched whole); none when not given
"""
import re
import sys

if len(sys.argv) not in (2, 3):
    sys.exit(__doc__.strip())
log = sys.argv[1]
boleh = re.compile(sys.argv[2]) if len(sys.argv) == 3 else None

with open(log, encoding="utf-8", errors="replace") as berkas:
    teks = berkas.read()
# Each test's block begins "N/M Testing: NAME".
blok = re.split(r"^\d+/\d+ Testing: (.+)$", teks, flags=re.MULTILINE)
salah = 0
for nama, isi in zip(blok[1::2], blok[2::2]):
    # unittest's, a case or a subtest ("... skipped 'REASON'"), and its count.
    sebab = re.findall(r"\.\.\. skipped '(.*)'$", isi, re.MULTILINE)
    jumlah = sum(int(n) for n in re.findall(r"^(?:OK|FAILED) \(.*\bskipped=(\d+)", isi, re.MULTILINE))
    sebab += ["(a skip unittest counted without its reason)"] * (jumlah - len(sebab))
    # GoogleTest's, each case once as it ends and once in the summary.
    sebab += sorted({f"GoogleTest: {kasus}" for kasus in re.findall(r"^\[  SKIPPED \] (\S+)$", isi, re.MULTILINE)})
    for alasan in sebab:
        diharapkan = boleh is not None and boleh.fullmatch(alasan)
        print(f"{nama}: skipped: {alasan}{'' if diharapkan else '  <- not expected'}")
        salah += not diharapkan
if not blok[1::2]:
    sys.exit(f"dilewati.py: {log} holds no test")
if salah:
    sys.exit(f"dilewati.py: {salah} skip(s) no missing tool explains")
