#!/usr/bin/env bash
# Peak resident memory of persegi on small and on large input, which it
# should read as a stream: the figures should not grow with the input;
# and the time each takes, all of it spent reading, from a pipe.
# Usage: bench/masukan_besar.sh [PROGRAM]   (default build/uji/persegi)
# Needs /usr/bin/time (Debian package time). A program that is missing or
# does not answer as it should gets a message and status 1, not figures.
set -euo pipefail
program=${1:-build/uji/persegi}

gagal() {
    printf '%s: %s\n' "${0##*/}" "$*" >&2
    exit 1
}

[[ -x /usr/bin/time ]] || gagal "/usr/bin/time is missing (Debian: apt-get install time); nothing measured"
if [[ $program != */* ]]; then
    # A name alone: the file here if there is one, else as the shell finds it.
    if [[ -e $program ]]; then
        program=./$program
    else
        program=$(type -P -- "$program") || gagal "no program '$1' here or on the search path; nothing measured"
    fi
fi
[[ -e $program ]] || gagal "no program at $program: build it first (cmake --workflow --preset uji) or name one"
[[ -f $program && -x $program ]] || gagal "$program is not an executable file; nothing measured"

kerja=$(mktemp -d)
trap 'rm -rf "$kerja"' EXIT
hasil=()

# puncak NAME STATUS GENERATOR...: runs the program on the generator's
# output and keeps its figures, if it ended with STATUS as it should.
puncak() {
    local nama=$1 harapan=$2 laporan=$kerja/laporan galat=$kerja/galat status
    shift 2
    # The program may stop reading early, and the generator then ends on
    # SIGPIPE: only the program's status counts.
    "$@" | /usr/bin/time -v -o "$laporan" "$program" >/dev/null 2>"$galat" || true
    if grep -q '^Command terminated by signal' "$laporan"; then
        head -c 1000 "$galat" >&2
        gagal "$program was killed on input '$nama': $(grep -m1 '^Command terminated by signal' "$laporan")"
    fi
    status=$(sed -n 's/^[[:space:]]*Exit status: //p' "$laporan")
    if [[ $status != "$harapan" ]]; then
        head -c 1000 "$galat" >&2
        gagal "$program ended with status ${status:-unknown} on input '$nama', not $harapan; nothing measured"
    fi
    hasil+=("$(printf '%-34s %8s KB  %s elapsed  %5.2f s of CPU' "$nama" \
        "$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$laporan")" \
        "$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$laporan")" \
        "$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$laporan")")")
}

baris_lalu_tujuh() { head -c 100000000 /dev/zero | tr '\0' '\n'; echo 7; }
angka_panjang() { head -c 10000000 /dev/zero | tr '\0' '9'; echo; }
# The pause takes the rest of the side's line, all of it.
baris_panjang() { printf 5; head -c 50000000 /dev/zero | tr '\0' ' '; echo; }

puncak "5" 0 echo 5
puncak "100 MB of empty lines, then 7" 0 baris_lalu_tujuh
puncak "5, then 50 MB more of its line" 0 baris_panjang
# Out of range: status 1 is the right answer.
puncak "10 MB of digits" 1 angka_panjang

# Figures only once every run answered as it should.
echo "peak resident set size of $program"
printf '%s\n' "${hasil[@]}"
