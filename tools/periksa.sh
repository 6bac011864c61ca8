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
# The Windows sources are not in the database on Linux: clang-tidy borrows
# the flags of their neighbours, for the Windows target, with the cross
# compiler's C++ headers. Its tallies of ignored warnings are dropped.
windows=(src/*_windows.cpp tests/*konsol*.cpp)
untuk_windows=(--extra-arg=--target=i686-w64-mingw32 --extra-arg=-nostdinc++)
for d in $(i686-w64-mingw32-g++-posix -xc++ -E -v /dev/null 2>&1 | sed -n 's|^ \(/.*/include/c++.*\)$|\1|p'); do
    untuk_windows+=("--extra-arg=-isystem$d")
done
{
    printf '%s\n' src/*.cpp tests/*.cpp fuzz/*.cpp | grep -vxF -f <(printf '%s\n' "${windows[@]}") |
        xargs -P "$jobs" -n 1 clang-tidy -p "$db" --quiet
    printf '%s\n' "${windows[@]}" | xargs -P "$jobs" -n 1 clang-tidy -p "$db" --quiet "${untuk_windows[@]}"
} 2>&1 | sed '/^[0-9]* warnings\? generated\.$/d'

echo "--- cppcheck"
cppcheck_opsi=(--enable=warning,style,performance,portability --error-exitcode=1 --inline-suppr
    --std=c++20 --library=googletest --quiet -j "$jobs")
cppcheck "${cppcheck_opsi[@]}" --project="$db/compile_commands.json"
cppcheck "${cppcheck_opsi[@]}" -D_WIN32 -I src "${windows[@]}"

echo "no findings"
