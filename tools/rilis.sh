#!/usr/bin/env bash
# Builds a release of the commit checked out, in build/rilis/: the source
# package (the orig tarball from the commit, the .dsc and its
# debian.tar.xz), the Debian packages and their -dbgsym for amd64, i386,
# arm64 and armhf, each with its .buildinfo and .changes, the 32-bit
# Windows ZIP with ALAT, the toolchain that made it, and SHA256SUMS over
# them all. Each Debian package is built in a clean Debian 12 chroot, the
# oldest release they are for (tools/bangun_bersih.sh), with the whole
# suite, cross builds under qemu-user, unless DEB_BUILD_OPTIONS holds
# nocheck. Whatever is not committed, tracked or not, stays out of the
# release.
# Usage: tools/rilis.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bangun=$(dpkg --print-architecture 2>/dev/null || true)
arsitektur=(amd64 i386 arm64 armhf)
if [[ $bangun != amd64 ]]; then
    echo "rilis.sh: builds on amd64, whose kernel runs the i386 suite itself, not on '${bangun:-no dpkg}'" >&2
    exit 1
fi
kurang=()
for alat in git xz mmdebstrap newuidmap cmake i686-w64-mingw32-g++-posix python3 sha256sum; do
    command -v "$alat" >/dev/null || kurang+=("$alat")
done
if ((${#kurang[@]})); then
    printf 'rilis.sh: missing %s\n' "${kurang[@]}" >&2
    echo "HACKING.md, \"Release\", names what each build needs" >&2
    exit 1
fi

# A release is a commit: changes to tracked files would not be in it.
if ! git rev-parse --verify -q HEAD >/dev/null; then
    echo "rilis.sh: not in a Git checkout with a commit; a release is built from a commit" >&2
    exit 1
fi
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "rilis.sh: tracked files changed since the commit, which the release would not hold:" >&2
    git status --short --untracked-files=no >&2
    exit 1
fi

# The upstream version: the Debian one without its epoch and revision.
versi=$(sed -n '1s/^persegi (\([^)]*\)).*/\1/p' debian/changelog)
hulu=${versi#*:}
hulu=${hulu%-*}
kerja=build/rilis-kerja
hasil=build/rilis
rm -rf "$kerja" "$hasil"
mkdir -p "$kerja" "$hasil"

# The orig tarball: the commit without debian/, dated by the commit. Git
# writes text files with LF whatever core.autocrlf says (.gitattributes),
# and xz on one thread gives the same bytes every time.
orig=persegi_$hulu.orig.tar.xz
git archive --format=tar --prefix="persegi-$hulu/" HEAD -- . ':(exclude)debian' | xz -6 -T1 >"$hasil/$orig"
ln -s "../rilis/$orig" "$kerja/$orig"
tar -xf "$hasil/$orig" -C "$kerja"
sumber=$kerja/persegi-$hulu
git archive --format=tar HEAD debian | tar -x -C "$sumber"

# The source package and amd64 natively, then each other machine cross
# built against that architecture's own packages, each in a chroot of its
# own.
tools/bangun_bersih.sh bookworm amd64 "$sumber" "$kerja"
for a in "${arsitektur[@]:1}"; do
    tools/bangun_bersih.sh bookworm "$a" "$sumber" "$kerja" -B
done

# The Windows ZIP, from the same tree.
windows=$PWD/$kerja/windows
(cd "$sumber" && cmake --preset windows -B "$windows" -DBUILD_TESTING=OFF >/dev/null &&
    cmake --build "$windows" -j "$(nproc)" >/dev/null)
(cd "$windows" && cpack -G ZIP >/dev/null)
zip=persegi-$hulu-win32.zip

# alat WHAT FILE: the Debian package that holds FILE, and its version.
alat() {
    local berkas paket
    berkas=$(readlink -f "$2")
    # dpkg knows some files of a merged /usr by their old name, /bin/gzip.
    if ! paket=$(dpkg-query -S "$berkas" 2>/dev/null || dpkg-query -S "${berkas#/usr}" 2>/dev/null); then
        printf '%-26s %s\n' "$1:" "$berkas, from no Debian package"
        return
    fi
    paket=$(head -n 1 <<<"$paket" | sed 's/: .*//')
    printf '%-26s %s %s\n' "$1:" "$paket" "$(dpkg-query -W -f='${Version}' "$paket")"
}
# The Python that rewrote the ZIP, whose zlib did the deflating.
python=$(sed -n 's/^_\{0,1\}Python3_EXECUTABLE:[A-Z]*=//p' "$windows/CMakeCache.txt")
: "${python:=python3}"
mingw=i686-w64-mingw32-g++-posix
{
    echo "$zip, from commit $(git rev-parse HEAD)"
    alat "cmake" "$(command -v cmake)"
    alat "compiler" "$(command -v $mingw)"
    alat "linker" "$(command -v i686-w64-mingw32-ld)"
    alat "mingw-w64 run time" "$($mingw -print-file-name=libwinpthread.a)"
    alat "python3" "$python"
    echo "python3, zlib:             $("$python" -c 'import sys, zlib; print(sys.version.split()[0], zlib.ZLIB_RUNTIME_VERSION)')"
} >"$hasil/ALAT"

mv "$kerja"/*.dsc "$kerja"/*.debian.tar.xz "$kerja"/*.deb "$kerja"/*.buildinfo "$kerja"/*.changes "$hasil/"
cp "$windows/$zip" "$hasil/"
cd "$hasil"
sha256sum -- * >SHA256SUMS
sha256sum -c --quiet SHA256SUMS
ls -l
