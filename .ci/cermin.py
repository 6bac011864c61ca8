"""Prints the URI of the Debian mirror this machine's apt installs its own
release from, read from apt's sources in either format: one-line (deb
[options] URI SUITE COMPONENT...) or deb822. The project names no mirror of
its own.

Usage: python3 .ci/cermin.py
"""
import glob
import re
import sys

def satu_baris(teks):
    for baris in teks.splitlines():
        baris = re.sub(r"\[[^]]*\]", " ", baris.split("#", 1)[0]).split()
        if len(baris) >= 3 and baris[0] == "deb":
            yield baris[1], [baris[2]]

def deb822(teks):
    for bait in re.split(r"\n\s*\n", teks):
        ruas, nama = {}, None
        for baris in bait.splitlines():
            if baris.startswith("#"):
                continue
            if baris[:1].isspace() and nama:  # a value continued
                ruas[nama] += baris.split()
            elif ":" in baris:
                nama, nilai = baris.split(":", 1)
                nama = nama.strip().lower()
                ruas[nama] = nilai.split()
        if "deb" in ruas.get("types", []) and ruas.get("enabled", ["yes"]) != ["no"]:
            for uri in ruas.get("uris", []):
                yield uri, ruas.get("suites", [])

berkas = ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list"))
sumber = []
for nama in berkas + sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    try:
        with open(nama, encoding="utf-8") as f:
            teks = f.read()
    except FileNotFoundError:
        continue
    sumber += (satu_baris if nama.endswith(".list") else deb822)(teks)
# The archive this Debian release is installed from, not its security or
# updates suites: the same mirror serves every release.
with open("/etc/os-release", encoding="utf-8") as f:
    (rilis,) = re.findall(r"^VERSION_CODENAME=\"?(\w+)", f.read(), re.MULTILINE)
for uri, suite in sumber:
    if rilis in suite and re.match(r"https?://", uri):
        print(uri)
        break
else:
    sys.exit(f"cermin: apt's sources (/etc/apt/sources.list, /etc/apt/sources.list.d/) name no http(s) mirror of {rilis}")
