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

# The test programs force-include a GCC precompiled header, which clang cannot
# read; the test files include what they use themselves, so clang-tidy gets
# the compile commands without it.
mkdir -p "$build/tidy"
python3 - "$build/compile_commands.json" "$build/tidy/compile_commands.json" <<'PY'
import json, re, sys
commands = json.load(open(sys.argv[1]))
pch = re.compile(r" -Winvalid-pch| -include \S*cmake_pch\.hxx")
kept = [dict(c, command=pch.sub("", c["command"])) for c in commands
        if not c["file"].endswith("cmake_pch.hxx.cxx")]
json.dump(kept, open(sys.argv[2], "w"), indent=1)
PY

# run-clang-tidy takes a (Python) regular expression of the files to check.
files="^$root/src/(?!.*/win32/)"
[ "${1:-}" = "--all" ] && files="^$root/(src|tests|bench)/(?!.*/win32/)"

run-clang-tidy -p "$build/tidy" -j 2 -quiet "$files" >"$build/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u >&2 || cat "$build/clang-tidy.log" >&2
  echo "clang-tidy: findings above (full output in $build/clang-tidy.log)" >&2
  exit 1
}
echo "clang-tidy: $(grep -c '^clang-tidy' "$build/clang-tidy.log" || true) files, no findings" >&2
