#!/usr/bin/env bash
# Builds the Debian package of a source tree in a clean chroot, as Debian's
# build daemons do: mmdebstrap makes a fresh SUITE system from the mirror
# apt's sources name (build-essential and, for a cross build, the cross
# compiler), apt installs the Build-Depends into it, and dpkg-buildpackage
# builds there without network, in a clean environment, as root of a user
# namespace (unshare: no real root needed). Then the .buildinfo must list
# the packages the chroot had, at their versions, CMake's cache must name
# no file outside them (tools/buildinfo_cocok.py), and the suite, where it
# ran, must have skipped nothing but the pause without /proc, which needs
# a mount namespace that a chroot refuses, and yash, which Debian 13 lacks
# and the Build-Depends leave out (tools/dilewati.py). The chroot is gone
# afterwards; the files dpkg-buildpackage leaves beside the tree are
# copied to OUT.
#
# Usage: tools/bangun_bersih.sh SUITE ARCHITECTURE TREE OUT [OPTION...]
#   SUITE         bookworm, trixie, unstable, ...
#   ARCHITECTURE  the host architecture of the packages: amd64 natively,
#                 another one cross built (-a ARCHITECTURE -Pcross)
#   TREE          the unpacked source, its orig tarball beside it
#   OPTION        more options for dpkg-buildpackage, e.g. -b or -B
# DEB_BUILD_OPTIONS passes into the build (nocheck, to build without the
# suite); parallel= is this machine's processor count. So does DEB_VENDOR,
# to build as another vendor's build daemons would (Ubuntu): dpkg takes its
# flags only from a vendor named in /etc/dpkg/origins, made if missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# < 4)); then
    sed -n 's/^# Usage: /usage: /p' "$0" >&2
    exit 2
fi
suite=$1 arsitektur=$2 pohon=$(realpath "$3") keluar=$(realpath "$4")
shift 4
bangun=amd64
if [[ $(dpkg --print-architecture) != "$bangun" ]]; then
    echo "bangun_bersih.sh: builds on amd64 only" >&2
    exit 1
fi
nama=$(basename "$pohon")
orig=("$pohon"/../"${nama/-/_}".orig.tar.*)
if [[ ! -f $pohon/debian/changelog || ! -f ${orig[0]} ]]; then
    echo "bangun_bersih.sh: $pohon is no source tree with debian/ and its orig tarball beside it" >&2
    exit 1
fi
orig=$(realpath "${orig[0]}")
cermin=$(python3 .ci/cermin.py)

# apt-get build-dep and dpkg-buildpackage are given the same architecture
# and build profiles.
arsitektur_mm=$bangun include=() opsi_apt=() opsi_dpkg=() profil=()
if [[ $arsitektur != "$bangun" ]]; then
    arsitektur_mm+=",$arsitektur"
    include+=(--include="crossbuild-essential-$arsitektur")
    opsi_apt+=(-a "$arsitektur")
    opsi_dpkg+=(-a "$arsitektur")
    profil+=(cross)
fi
# Without the suite, without what only the suite needs.
if [[ " ${DEB_BUILD_OPTIONS:-} " == *" nocheck "* ]]; then
    profil+=(nocheck)
fi
if ((${#profil[@]})); then
    profil=$(IFS=,; echo "${profil[*]}")
    opsi_apt+=(-P "$profil")
    opsi_dpkg+=(-P"$profil")
fi
# Unstable's Release file on a mirror may have passed its Valid-Until when
# the archive has not been signed again for a while: only there is that
# date not checked.
apt_opsi=()
if [[ $suite == unstable || $suite == sid ]]; then
    apt_opsi+=(--aptopt='Acquire::Check-Valid-Until "false"')
fi

# The hooks run under sh, with these in their environment; the options are
# words without spaces.
export PERSEGI_NAMA=$nama PERSEGI_OPSI_APT="${opsi_apt[*]}" PERSEGI_OPSI="${opsi_dpkg[*]} $*"
export PERSEGI_OPSI_BANGUN="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" PERSEGI_PERIKSA=$PWD/tools/buildinfo_cocok.py
export PERSEGI_DILEWATI=$PWD/tools/dilewati.py PERSEGI_VENDOR=${DEB_VENDOR:-}
mkdir -p "$keluar"
mulai=$SECONDS
# shellcheck disable=SC2016 # each hook's $ is for its own sh
mmdebstrap --quiet --mode=unshare --variant=buildd --architectures="$arsitektur_mm" "${include[@]}" \
    "${apt_opsi[@]}" "$suite" /dev/null "deb $cermin $suite main" \
    --customize-hook='mkdir "$1/build"' \
    --customize-hook="copy-in $pohon $orig /build" \
    --customize-hook='if [ -n "$PERSEGI_VENDOR" ] && [ ! -e "$1/etc/dpkg/origins/$PERSEGI_VENDOR" ]; then
        printf "Vendor: %s\nParent: Debian\n" "$PERSEGI_VENDOR" >"$1/etc/dpkg/origins/$PERSEGI_VENDOR"; fi' \
    --customize-hook='chroot "$1" apt-get build-dep -q -y --no-install-recommends $PERSEGI_OPSI_APT "/build/$PERSEGI_NAMA" >/dev/null' \
    --customize-hook='unshare --net chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/nonexistent \
        LC_ALL=C.UTF-8 TZ=UTC DEB_BUILD_OPTIONS="$PERSEGI_OPSI_BANGUN" ${PERSEGI_VENDOR:+DEB_VENDOR=$PERSEGI_VENDOR} \
        sh -c "cd /build/$PERSEGI_NAMA && exec dpkg-buildpackage --no-sign $PERSEGI_OPSI"' \
    --customize-hook='python3 "$PERSEGI_PERIKSA" "$1" /build "$1"/build/*.buildinfo "$1/build/$PERSEGI_NAMA"/obj-*/CMakeCache.txt' \
    --customize-hook='for log in "$1/build/$PERSEGI_NAMA"/obj-*/Testing/Temporary/LastTest.log; do
        if [ -e "$log" ]; then python3 "$PERSEGI_DILEWATI" "$log" "unshare -m is not allowed here.*|no yash on PATH"; fi; done' \
    --customize-hook='cd "$1/build" && mkdir hasil && mv *.deb *.buildinfo *.changes hasil/ &&
        for f in *.dsc *.debian.tar.*; do if [ -e "$f" ]; then mv "$f" hasil/; fi; done' \
    --customize-hook="sync-out /build/hasil $keluar"
echo "bangun_bersih.sh: $suite $arsitektur in a clean chroot: $((SECONDS - mulai)) s"
