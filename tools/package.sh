#!/usr/bin/env bash
# Makes the release a Windows user takes: tomarigi-<version>-win64.zip, with
# tomarigi.exe, TransG32.dll, the licences and a readme in Japanese and
# English side by side at the top of the zip (unpacked into one folder, the
# program finds TransG32.dll and keeps Setting.ini beside itself).
#
#   tools/package.sh [--no-build] [--build-dir DIR] [--output DIR]
#
# Builds the two programs first (the windows preset, Release) unless
# --no-build; DIR defaults to build/windows, the zip goes to --output
# (default: the build folder). Prints the zip's path.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=1
build_dir=build/windows
output=""
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=0 ;;
    --build-dir) build_dir=$2; shift ;;
    --output) output=$2; shift ;;
    *) echo "package: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
build_dir=$(cd "$build_dir" 2>/dev/null && pwd) || { echo "package: no build folder" >&2; exit 1; }
output=${output:-$build_dir}
mkdir -p "$output"
output=$(cd "$output" && pwd)

if [ "$build" = 1 ]; then
  [ -f "$build_dir/CMakeCache.txt" ] || cmake --preset windows >/dev/null
  cmake --build "$build_dir" --target tomarigi TransG32 >&2
fi

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"; }
version=$(cache_value CMAKE_PROJECT_VERSION)
build_type=$(cache_value CMAKE_BUILD_TYPE)
[ -n "$version" ] || { echo "package: no project version in $build_dir" >&2; exit 1; }
# Only a Release build is stripped and optimised.
[ "$build_type" = Release ] || { echo "package: $build_dir is a $build_type build" >&2; exit 1; }
for file in tomarigi.exe TransG32.dll; do
  [ -f "$build_dir/$file" ] || { echo "package: $build_dir/$file is missing" >&2; exit 1; }
done

staging=$(mktemp -d "${TMPDIR:-/tmp}/tomarigi-package.XXXXXX")
trap 'rm -rf "$staging"' EXIT

# Text files the way Windows Notepad shows them: CRLF line ends; the readme,
# which is not ASCII, in UTF-8 with a byte order mark.
crlf() { sed 's/\r*$/\r/' "$1"; }
cp "$build_dir/tomarigi.exe" "$build_dir/TransG32.dll" "$staging/"
crlf LICENSE >"$staging/LICENSE.txt"
crlf THIRD-PARTY.md >"$staging/THIRD-PARTY.md"
{ printf '\xEF\xBB\xBF'; crlf packaging/readme.txt | sed "s/@VERSION@/$version/g"; } \
  >"$staging/readme.txt"

zip="$output/tomarigi-$version-win64.zip"
rm -f "$zip"
# -X: no Unix owners or extra time stamps, -D: no folder entries.
(cd "$staging" && zip -q -X -D -9 "$zip.partial" \
  tomarigi.exe TransG32.dll readme.txt LICENSE.txt THIRD-PARTY.md)
mv "$zip.partial" "$zip"
echo "$zip"
