#!/usr/bin/env bash
# Builds the dialogue fuzzer and runs it for SECONDS (default 60) on a
# scratch copy of the seed corpus, so the checked-in corpus never grows.
# A finding fails the run and is kept as build/fuzz/crash-*.
# Usage: fuzz/jalankan.sh [SECONDS [LIBFUZZER_OPTION...]]
set -euo pipefail
cd "$(dirname "$0")/.."
detik=${1:-60}
shift $(($# > 0 ? 1 : 0))

cmake --workflow --preset fuzz >/dev/null
korpus=$(mktemp -d)
trap 'rm -rf "$korpus"' EXIT
cp fuzz/corpus/* "$korpus"/

# Value profiles let it reach the limits of the range from the comparisons.
# With -jobs, libFuzzer writes fuzz-N.log into the folder it runs in: the
# build's, never the source.
bangun=$PWD/build/fuzz
cd "$bangun"
./fuzz/acak_dialog -max_total_time="$detik" -max_len=4096 -use_value_profile=1 \
    -artifact_prefix="$bangun/" "$@" "$korpus"
