#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the style in .clang-format;
# prints the files and the command that mends them.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
# One run for all; only when something differs, one per file to name them.
if ! clang-format --dry-run -Werror "${files[@]}" >/dev/null 2>&1; then
  differ=()
  for file in "${files[@]}"; do
    clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || differ+=("$file")
  done
  echo "check_format: these files differ from .clang-format:" >&2
  printf '  %s\n' "${differ[@]}" >&2
  echo "mend them with: clang-format -i ${differ[*]}" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files follow .clang-format" >&2
