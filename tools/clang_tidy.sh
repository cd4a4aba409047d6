#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the portable code with the
# native build's compile commands, two files at a time; any finding fails.
#
#   tools/clang_tidy.sh         src/ without its win32/ folders (and the
#                               headers those files include)
#   tools/clang_tidy.sh --all   the tests and benchmarks too (minutes: each
#                               test file brings all of GoogleTest along)
set -euo pipefail
cd "$(dirname "$0")/.."

root=$PWD
build=build/native
[ -f "$build/compile_commands.json" ] || cmake --preset native >/dev/null

# run-clang-tidy takes a (Python) regular expression of the files to check.
files="^$root/src/(?!.*/win32/)"
[ "${1:-}" = "--all" ] && files="^$root/(src|tests|bench)/(?!.*/win32/)"

run-clang-tidy -p "$build" -j 2 -quiet "$files" >"$build/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u >&2 || cat "$build/clang-tidy.log" >&2
  echo "clang-tidy: findings above (full output in $build/clang-tidy.log)" >&2
  exit 1
}
echo "clang-tidy: $(grep -c '^clang-tidy' "$build/clang-tidy.log" || true) files, no findings" >&2
