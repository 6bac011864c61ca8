#!/usr/bin/env bash
# Peak resident memory of persegi on small and on large input, which it
# should read as a stream: the figures should not grow with the input.
# Usage: bench/masukan_besar.sh [PROGRAM]   (default build/dev/persegi)
# Needs /usr/bin/time (Debian package time).
set -euo pipefail
program=${1:-build/dev/persegi}

# puncak NAME GENERATOR...: runs the program on the generator's output.
puncak() {
    local nama=$1 laporan
    shift
    laporan=$(mktemp)
    "$@" | /usr/bin/time -v -o "$laporan" "$program" >/dev/null 2>&1 || true
    printf '%-34s %8s KB  %s elapsed\n' "$nama" \
        "$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$laporan")" \
        "$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$laporan")"
    rm -f "$laporan"
}

baris_lalu_tujuh() { head -c 100000000 /dev/zero | tr '\0' '\n'; echo 7; }
angka_panjang() { head -c 10000000 /dev/zero | tr '\0' '9'; echo; }

echo "peak resident set size of $program"
puncak "5" echo 5
puncak "100 MB of empty lines, then 7" baris_lalu_tujuh
puncak "10 MB of digits" angka_panjang
