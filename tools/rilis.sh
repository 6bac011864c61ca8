#!/usr/bin/env bash
# Builds a release from scratch: the static Linux program as a Debian
# package for amd64, i386, arm64 and armhf, and the 32-bit Windows program
# as a ZIP, all in build/rilis/ with SHA256SUMS over them. Two runs on one
# commit give the same bytes. The test suite is not built: run it before,
# with the paket, i386, arm64, armhf and windows workflows.
set -euo pipefail
cd "$(dirname "$0")/.."

kurang=()
for alat in cmake cpack make g++ i686-linux-gnu-g++ aarch64-linux-gnu-g++ arm-linux-gnueabihf-g++ \
    i686-w64-mingw32-g++-posix i686-w64-mingw32-windres gzip dpkg python3 sha256sum; do
    command -v "$alat" >/dev/null || kurang+=("$alat")
done
if ((${#kurang[@]})); then
    echo "rilis.sh: missing ${kurang[*]}" >&2
    echo "on Debian: apt-get install cmake make g++ g++-i686-linux-gnu g++-aarch64-linux-gnu" \
        "g++-arm-linux-gnueabihf g++-mingw-w64-i686 python3" >&2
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
berkas=("persegi_${versi}_amd64.deb")
cp "$kerja/rilis/persegi_${versi}_amd64.deb" "$hasil/"
for a in "${arsitektur[@]}"; do
    berkas+=("persegi_${versi}_$a.deb")
    cp "$kerja/rilis_$a/persegi_${versi}_$a.deb" "$hasil/"
done
berkas+=("persegi-${versi}-win32.zip")
cp "$kerja/rilis_windows/persegi-${versi}-win32.zip" "$hasil/"
cd "$hasil"
sha256sum "${berkas[@]}" >SHA256SUMS
sha256sum -c SHA256SUMS
