#!/usr/bin/env bash
# Builds a release from scratch, from a commit: the static Linux program as
# a Debian package for amd64, i386, arm64 and armhf, and the 32-bit Windows
# program as a ZIP, all in build/rilis/ with SHA256SUMS over them, and
# beside it ALAT, the commit and the toolchain they were built with. Two
# runs on one commit with the same toolchain give the same bytes.
# The test suite is not built: run it before, with the uji, paket, i386,
# arm64, armhf and windows workflows.
set -euo pipefail
cd "$(dirname "$0")/.."

kurang=()
for alat in cmake cpack make g++ i686-linux-gnu-g++ aarch64-linux-gnu-g++ arm-linux-gnueabihf-g++ \
    i686-w64-mingw32-g++-posix i686-w64-mingw32-windres gzip dpkg dpkg-query git python3 sha256sum; do
    command -v "$alat" >/dev/null || kurang+=("$alat")
done
if ((${#kurang[@]})); then
    echo "rilis.sh: missing ${kurang[*]}" >&2
    echo "on Debian: apt-get install cmake make g++ g++-i686-linux-gnu g++-aarch64-linux-gnu" \
        "g++-arm-linux-gnueabihf g++-mingw-w64-i686 python3 git" >&2
    exit 1
fi

# What is released is a commit: the same bytes again need the same tree.
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "rilis.sh: not a Git checkout; a release is built from a commit" >&2
    exit 1
fi
if [[ -n $(git status --porcelain --untracked-files=normal) ]]; then
    echo "rilis.sh: the tree has changes that are not committed:" >&2
    git status --short >&2
    exit 1
fi

# The presets leave the number of jobs to the caller.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# The members of a .deb take their mode from the umask; the rest of the
# build fixes its own.
umask 022

kerja=build/rilis-kerja
hasil=build/rilis
rm -rf "$kerja" "$hasil"
mkdir -p "$hasil"
arsitektur=(i386 arm64 armhf)
# Each with the compiler toolchain/linux.cmake takes for it.
declare -A gnu_untuk=([i386]=i686-linux-gnu [arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)
cmake --workflow --preset rilis
for a in "${arsitektur[@]}"; do
    cmake --workflow --preset "rilis_$a"
done
cmake --workflow --preset rilis_windows

versi=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$kerja/rilis/CPackConfig.cmake")
if [[ -z $versi ]]; then
    echo "rilis.sh: no version in $kerja/rilis/CPackConfig.cmake" >&2
    exit 1
fi
keluaran=("persegi_${versi}_amd64.deb")
cp "$kerja/rilis/persegi_${versi}_amd64.deb" "$hasil/"
for a in "${arsitektur[@]}"; do
    keluaran+=("persegi_${versi}_$a.deb")
    cp "$kerja/rilis_$a/persegi_${versi}_$a.deb" "$hasil/"
done
keluaran+=("persegi-${versi}-win32.zip")
cp "$kerja/rilis_windows/persegi-${versi}-win32.zip" "$hasil/"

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
python=$(sed -n 's/^_\{0,1\}Python3_EXECUTABLE:[A-Z]*=//p' "$kerja/rilis_windows/CMakeCache.txt")
: "${python:=python3}"
mingw=i686-w64-mingw32-g++-posix
{
    echo "commit: $(git rev-parse HEAD)"
    alat "cmake" "$(command -v cmake)"
    alat "compiler" "$(command -v g++)"
    alat "linker" "$(command -v ld)"
    alat "libc" "$(g++ -print-file-name=libc.a)"
    alat "libstdc++" "$(g++ -print-file-name=libstdc++.a)"
    for a in "${arsitektur[@]}"; do
        gnu=${gnu_untuk[$a]}
        alat "$a compiler" "$(command -v "$gnu-g++")"
        alat "$a linker" "$(command -v "$gnu-ld")"
        alat "$a libc" "$("$gnu-g++" -print-file-name=libc.a)"
        alat "$a libstdc++" "$("$gnu-g++" -print-file-name=libstdc++.a)"
    done
    alat "Windows compiler" "$(command -v $mingw)"
    alat "Windows linker" "$(command -v i686-w64-mingw32-ld)"
    alat "mingw-w64 run time" "$($mingw -print-file-name=libwinpthread.a)"
    alat "gzip" "$(command -v gzip)"
    alat "python3" "$python"
    echo "python3, zlib:             $("$python" -c 'import sys, zlib; print(sys.version.split()[0], zlib.ZLIB_RUNTIME_VERSION)')"
} >"$hasil/ALAT"

cd "$hasil"
sha256sum "${keluaran[@]}" >SHA256SUMS
sha256sum -c SHA256SUMS
cat ALAT
