"""Checks, in the chroot a package was just built in, that the build's
.buildinfo says what built it: every package it lists is installed there at
the version it names, and every file or folder CMake's cache names outside
the build folder belongs to one of those packages (a compiler, python3 or a
library found elsewhere, in /usr/local or a home, would not).

Usage: buildinfo_cocok.py ROOT BUILD BUILDINFO CMAKECACHE
  ROOT   the chroot; BUILD the folder in it (as the chroot sees it) that
  holds the source and the build, whose own files need no package
"""
import glob
import os
import re
import sys

AKAR, BANGUN, BUILDINFO, CACHE = sys.argv[1:5]
# Where the install would put files, not what the build reads.
TUJUAN = re.compile(r"CMAKE_INSTALL_\w+")


def bait(teks):
    """The stanzas of a deb822 file, each {field: value}."""
    for blok in re.split(r"\n\s*\n", teks):
        ruas, nama = {}, None
        for baris in blok.splitlines():
            if baris[:1] in (" ", "\t") and nama:
                ruas[nama] += "\n" + baris.strip()
            elif ":" in baris:
                nama, nilai = baris.split(":", 1)
                ruas[nama] = nilai.strip()
        if ruas:
            yield ruas


def daftar_buildinfo():
    """{package: version} of Installed-Build-Depends; an architecture
    qualifier, pkg:arch, kept as part of the name."""
    with open(BUILDINFO, encoding="utf-8") as berkas:
        teks = berkas.read()
    # A signed .buildinfo has its fields inside the signature's armour.
    (ruas,) = [r for r in bait(teks) if "Installed-Build-Depends" in r]
    terdaftar = {}
    for butir in ruas["Installed-Build-Depends"].split(","):
        cocok = re.fullmatch(r"\s*(\S+) \(= (\S+)\)\s*", butir)
        if not cocok:
            sys.exit(f"buildinfo_cocok: {BUILDINFO}: cannot read '{butir.strip()}'")
        terdaftar[cocok.group(1)] = cocok.group(2)
    return terdaftar


def terpasang():
    """{package: {architecture: version}} installed in the chroot."""
    paket = {}
    with open(os.path.join(AKAR, "var/lib/dpkg/status"), encoding="utf-8") as berkas:
        for ruas in bait(berkas.read()):
            if ruas.get("Status", "").endswith(" installed"):
                paket.setdefault(ruas["Package"], {})[ruas["Architecture"]] = ruas["Version"]
    return paket


def pemilik():
    """{path: {packages}} from dpkg's file lists in the chroot."""
    milik = {}
    for daftar in glob.glob(os.path.join(AKAR, "var/lib/dpkg/info/*.list")):
        paket = os.path.basename(daftar)[: -len(".list")]
        with open(daftar, encoding="utf-8", errors="surrogateescape") as berkas:
            for jalur in berkas.read().splitlines():
                milik.setdefault(jalur, set()).add(paket)
    return milik


def nyata(jalur):
    """Every name a path of the chroot goes by on the way to its file,
    its symbolic links followed inside the chroot."""
    nama, dilihat = [jalur], set()
    bagian = [b for b in jalur.split("/") if b]
    sekarang = "/"
    while bagian:
        b = bagian.pop(0)
        calon = os.path.normpath(os.path.join(sekarang, b))
        asli = os.path.join(AKAR, calon.lstrip("/"))
        if os.path.islink(asli) and calon not in dilihat:
            dilihat.add(calon)
            tujuan = os.readlink(asli)
            bagian = [x for x in tujuan.split("/") if x] + bagian
            sekarang = "/" if tujuan.startswith("/") else sekarang
            nama.append(os.path.normpath(os.path.join(sekarang, "/".join(bagian))) if bagian else sekarang)
        else:
            sekarang = calon
    nama.append(sekarang)
    return nama


def nama_dpkg(jalur):
    """The names dpkg may know a path by: with merged /usr, files of /bin,
    /sbin and /lib are listed under their old names, or the other way."""
    yield jalur
    for lama in ("bin", "sbin", "lib", "lib32", "lib64", "libx32"):
        if jalur.startswith(f"/usr/{lama}/") or jalur == f"/usr/{lama}":
            yield jalur[len("/usr"):]
        elif jalur.startswith(f"/{lama}/") or jalur == f"/{lama}":
            yield "/usr" + jalur


def jalur_cache():
    """(entry, path) of every absolute path a cache value names."""
    with open(CACHE, encoding="utf-8", errors="surrogateescape") as berkas:
        for baris in berkas:
            cocok = re.match(r"^([^#/][^:=]*):[A-Z]+=(.*)$", baris.rstrip("\n"))
            if not cocok or TUJUAN.fullmatch(cocok.group(1)):
                continue
            for kata in re.split(r"[;\s]+", cocok.group(2)):
                if kata.startswith("/"):
                    yield cocok.group(1), os.path.normpath(kata)


def kosong(jalur):
    """A folder of the chroot with no file under it, such as a search path
    of python3's in /usr/local, gives the build nothing."""
    asli = os.path.join(AKAR, jalur.lstrip("/"))
    return os.path.isdir(asli) and not any(berkas for _, _, berkas in os.walk(asli))


def main():
    terdaftar = daftar_buildinfo()
    ada = terpasang()
    salah = []
    for paket, versi in terdaftar.items():
        nama, _, arsitektur = paket.partition(":")
        versi_ada = ada.get(nama, {})
        if versi not in (versi_ada.values() if not arsitektur else [versi_ada.get(arsitektur)]):
            salah.append(f".buildinfo lists {paket} {versi}, the chroot has {versi_ada or 'none'}")
    # The packages the .buildinfo lists, by the names dpkg's lists have.
    boleh = {n.partition(":")[0] for n in terdaftar}
    milik = pemilik()
    diperiksa = []
    for entri, jalur in jalur_cache():
        if jalur == BANGUN or jalur.startswith(BANGUN.rstrip("/") + "/"):
            continue
        if not os.path.lexists(os.path.join(AKAR, jalur.lstrip("/"))) or kosong(jalur):
            continue
        paket = set()
        for nama in nyata(jalur):
            for n in nama_dpkg(nama):
                paket |= {p.partition(":")[0] for p in milik.get(n, ())}
        dari = sorted(paket & boleh)
        dari = dari if len(dari) <= 3 else dari[:3] + [f"{len(dari) - 3} more"]
        diperiksa.append(f"{entri}: {jalur} ({', '.join(dari)})")
        if not paket & boleh:
            salah.append(f"CMakeCache.txt: {entri} names {jalur}, "
                         f"{'of ' + ', '.join(sorted(paket)) if paket else 'of no package'}, not in the .buildinfo")
    if salah:
        print("\n".join(f"buildinfo_cocok: {s}" for s in salah), file=sys.stderr)
        sys.exit(1)
    print(f"buildinfo_cocok: the .buildinfo's {len(terdaftar)} packages are the chroot's, and the "
          f"{len(diperiksa)} files and folders CMake's cache names outside {BANGUN} are theirs")
    print("".join(f"  {d}\n" for d in diperiksa), end="")
    # What else the chroot has is outside the dependencies of the build,
    # such as apt, which installed them.
    lain = sorted(n for n in ada if n not in boleh)
    print(f"buildinfo_cocok: the chroot's other {len(lain)} packages: {' '.join(lain)}")


main()
