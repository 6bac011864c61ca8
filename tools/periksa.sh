#!/usr/bin/env bash
# Static checks of src/, tests/ and fuzz/: the layout (clang-format), then
# clang-tidy and cppcheck over the compilation database of the periksa
# preset. Any finding fails. Usage: tools/periksa.sh
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset periksa >/dev/null
db=build/periksa
jobs=$(nproc)

echo "--- clang-format"
clang-format --dry-run -Werror src/*.h src/*.cpp tests/*.cpp fuzz/*.cpp

echo "--- clang-tidy"
# jeda_windows.cpp is not in the database on Linux; clang-tidy borrows the
# flags of its neighbours. Its tallies of ignored warnings are dropped.
printf '%s\n' src/*.cpp tests/*.cpp fuzz/*.cpp |
    xargs -P "$jobs" -n 1 clang-tidy -p "$db" --quiet 2>&1 |
    sed '/^[0-9]* warnings\? generated\.$/d'

echo "--- cppcheck"
cppcheck_opsi=(--enable=warning,style,performance,portability --error-exitcode=1 --inline-suppr
    --std=c++20 --library=googletest --quiet -j "$jobs")
cppcheck "${cppcheck_opsi[@]}" --project="$db/compile_commands.json"
cppcheck "${cppcheck_opsi[@]}" -D_WIN32 -I src src/jeda_windows.cpp

echo "no findings"
