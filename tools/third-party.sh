#!/usr/bin/env bash
# Cross-builds the static libraries TransG32.dll needs for 64-bit Windows
# (libjpeg-turbo with SIMD, libpng, libimagequant, libdeflate) from Debian's
# own source packages, the same versions as the native -dev packages
# installed here, and installs them into a cache prefix (sources.txt there
# names the exact source packages used). zlib comes from libz-mingw-w64-dev.
#
#   tools/third-party.sh            build if needed; report the prefix on stderr
#   tools/third-party.sh --prefix   build if needed; print only the prefix
#
# A warm run finds the prefix's stamp (keyed by the package versions and this
# script's version) and does nothing else: no download, no build.
# The sources come through a private apt source list made from the machine's
# own Debian entries (deb -> deb-src); the machine's apt set-up is not changed.
set -euo pipefail

script_version=2
print_prefix=0
[ "${1:-}" = "--prefix" ] && print_prefix=1

log() { echo "third-party: $*" >&2; }

cache_dir="${TOMARIGI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tomarigi}"
root="$cache_dir/third-party"

source_version() {
  local version
  version=$(dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null) || true
  [ -n "$version" ] || { log "$1 is not installed (run tools/setup.sh)"; exit 1; }
  echo "$version"
}
jpeg_version=$(source_version libjpeg62-turbo-dev)
png_version=$(source_version libpng-dev)
quant_version=$(source_version libimagequant-dev)
deflate_version=$(source_version libdeflate-dev)

# Epochs (1:) and other punctuation do not belong in a folder name.
tag() { echo "$1" | sed 's/^[0-9]*://; s/[^A-Za-z0-9.+-]/_/g'; }
prefix="$root/mingw64-jpeg$(tag "$jpeg_version")-png$(tag "$png_version")-iq$(tag "$quant_version")-deflate$(tag "$deflate_version")-s$script_version"
stamp_text="libjpeg-turbo=$jpeg_version libpng1.6=$png_version libimagequant=$quant_version"
stamp_text+=" libdeflate=$deflate_version script=$script_version"

finish() {
  if [ "$print_prefix" = 1 ]; then echo "$prefix"; else log "libraries in $prefix"; fi
  exit 0
}

if [ "$(cat "$prefix/.stamp" 2>/dev/null)" = "$stamp_text" ]; then finish; fi

mkdir -p "$root"
exec 8>"$root/build.lock"
flock 8
# Another run may have finished the same build while this one waited.
if [ "$(cat "$prefix/.stamp" 2>/dev/null)" = "$stamp_text" ]; then finish; fi

for tool in x86_64-w64-mingw32-gcc-posix nasm cmake ninja dpkg-source apt-get; do
  command -v "$tool" >/dev/null || { log "$tool is missing (run tools/setup.sh)"; exit 1; }
done
[ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || { log "libz-mingw-w64-dev is missing"; exit 1; }

work="$root/work"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

# --- Sources: a private deb-src list from the machine's Debian entries ----------
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || { log "cannot tell the Debian release"; exit 1; }
sources_list="$work/apt/sources.list"
: >"$sources_list"
if [ -f /etc/apt/sources.list ]; then
  grep -E "^deb[[:space:]]" /etc/apt/sources.list | grep -E "[[:space:]]$codename" |
    sed 's/^deb[[:space:]]/deb-src /' >>"$sources_list" || true
fi
for file in /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  grep -E "^deb[[:space:]]" "$file" | grep -E "[[:space:]]$codename" |
    sed 's/^deb[[:space:]]/deb-src /' >>"$sources_list" || true
done
# deb822 files: each stanza with "Types: deb" and a suite of this release.
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  awk -v codename="$codename" '
    function flush() {
      if (types ~ /(^|[[:space:]])deb($|[[:space:]])/ && suites ~ codename && uris != "") {
        n = split(suites, s, /[[:space:]]+/)
        for (i = 1; i <= n; i++) if (s[i] != "") {
          line = "deb-src"
          if (signed != "") line = line " [signed-by=" signed "]"
          print line " " uris " " s[i] " " components
        }
      }
      types = ""; uris = ""; suites = ""; components = ""; signed = ""
    }
    /^[[:space:]]*#/ { next }
    /^[[:space:]]*$/ { flush(); next }
    { key = $1; sub(/:$/, "", key); value = $0; sub(/^[^:]*:[[:space:]]*/, "", value) }
    key == "Types" { types = value }
    key == "URIs" { uris = value }
    key == "Suites" { suites = value }
    key == "Components" { components = value }
    key == "Signed-By" { signed = value }
    END { flush() }
  ' "$file" >>"$sources_list"
done
[ -s "$sources_list" ] || { log "no Debian entries for $codename in the apt set-up"; exit 1; }

apt_options=(
  -o "Dir::Etc::SourceList=$sources_list" -o "Dir::Etc::SourceParts=-"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
  -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)"
)
log "fetching the source packages (private apt lists in $work/apt)"
apt-get "${apt_options[@]}" -q update >"$work/apt-update.log" 2>&1 ||
  { cat "$work/apt-update.log" >&2; exit 1; }
(
  cd "$work/src"
  # The installed version when the archive still offers it; else the newest
  # version of the release that can be fetched (the same upstream version with
  # newer Debian fixes).
  fetch() {
    apt-get "${apt_options[@]}" -q --download-only source "$1=$2" >>"$work/apt-source.log" 2>&1
  }
  for package in "libjpeg-turbo=$jpeg_version" "libpng1.6=$png_version" \
                 "libimagequant=$quant_version" "libdeflate=$deflate_version"; do
    name=${package%%=*} wanted=${package#*=}
    fetch "$name" "$wanted" && continue
    fetched=""
    for version in $(apt-cache "${apt_options[@]}" showsrc "$name" 2>/dev/null |
                     sed -n 's/^Version: //p' | sort -u -r -V); do
      [ "$version" = "$wanted" ] && continue
      if fetch "$name" "$version"; then fetched=$version; break; fi
      rm -f "${name}_"*
    done
    [ -n "$fetched" ] || { cat "$work/apt-source.log" >&2; log "cannot fetch $name"; exit 1; }
    log "$name $wanted is no longer offered; built $fetched instead"
  done
  for dsc in *.dsc; do
    dpkg-source -x "$dsc" >>"$work/dpkg-source.log" 2>&1 ||
      { cat "$work/dpkg-source.log" >&2; exit 1; }
  done
)
source_dir() {
  local dir
  dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1)
  [ -n "$dir" ] || { log "no unpacked source for $1"; exit 1; }
  echo "$dir"
}
jpeg_src=$(source_dir libjpeg-turbo)
png_src=$(source_dir libpng1.6)
quant_src=$(source_dir libimagequant)
deflate_src=$(source_dir libdeflate)

# --- Builds -----------------------------------------------------------------------------
toolchain="$work/toolchain.cmake"
cat >"$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "$prefix")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
EOF
jobs=2

log "building $(basename "$jpeg_src") (static, SIMD)"
cmake -S "$jpeg_src" -B "$work/build-jpeg" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SYSTEM_PROCESSOR=x86_64 -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DREQUIRE_SIMD=ON -DWITH_TURBOJPEG=OFF \
  -DWITH_JPEG8=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF >"$work/jpeg-configure.log" 2>&1 ||
  { cat "$work/jpeg-configure.log" >&2; exit 1; }
cmake --build "$work/build-jpeg" -j"$jobs" --target jpeg-static >"$work/jpeg-build.log" 2>&1 ||
  { tail -50 "$work/jpeg-build.log" >&2; exit 1; }
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/build-jpeg/libjpeg.a" "$prefix/lib/libjpeg.a"
cp "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" \
  "$work/build-jpeg/jconfig.h" "$prefix/include/"

log "building $(basename "$png_src") (static)"
cmake -S "$png_src" -B "$work/build-png" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
  -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
  -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include >"$work/png-configure.log" 2>&1 ||
  { cat "$work/png-configure.log" >&2; exit 1; }
cmake --build "$work/build-png" -j"$jobs" >"$work/png-build.log" 2>&1 ||
  { tail -50 "$work/png-build.log" >&2; exit 1; }
cmake --install "$work/build-png" >"$work/png-install.log" 2>&1 ||
  { cat "$work/png-install.log" >&2; exit 1; }

log "building $(basename "$quant_src") (static, no OpenMP)"
# The flags of its own configure script for a release build, without OpenMP.
# (MinGW ignores its visibility attributes: that warning is silenced.)
quant_flags=(-fno-math-errno -funroll-loops -fomit-frame-pointer -Wall -std=c99
  -I"$quant_src" -O3 -DNDEBUG -DUSE_SSE=1 -msse -mfpmath=sse -Wno-unknown-pragmas
  -fexcess-precision=fast -Wno-attributes)
mkdir -p "$work/build-quant"
objects=()
for source in blur kmeans libimagequant mediancut mempool nearest pam; do
  x86_64-w64-mingw32-gcc-posix "${quant_flags[@]}" -c "$quant_src/$source.c" \
    -o "$work/build-quant/$source.o"
  objects+=("$work/build-quant/$source.o")
done
x86_64-w64-mingw32-ar rcs "$prefix/lib/libimagequant.a" "${objects[@]}"
cp "$quant_src/libimagequant.h" "$prefix/include/"

log "building $(basename "$deflate_src") (static)"
# The sources its own Makefile compiles for the library (the x86 CPU
# detection among them), with its default release flags.
deflate_flags=(-O2 -fomit-frame-pointer -std=c99 -I"$deflate_src" -Wall -Wundef -D_ANSI_SOURCE)
mkdir -p "$work/build-deflate"
objects=()
for source in "$deflate_src"/lib/*.c "$deflate_src"/lib/x86/*.c; do
  object="$work/build-deflate/$(basename "$(dirname "$source")")-$(basename "${source%.c}").o"
  x86_64-w64-mingw32-gcc-posix "${deflate_flags[@]}" -c "$source" -o "$object"
  objects+=("$object")
done
x86_64-w64-mingw32-ar rcs "$prefix/lib/libdeflate.a" "${objects[@]}"
cp "$deflate_src/libdeflate.h" "$prefix/include/"

# The libraries the DLL links, by full path: no import library can slip in.
cat >"$prefix/tomarigi-third-party.cmake" <<EOF
# Written by tools/third-party.sh: static MinGW builds of the image libraries.
set(TOMARIGI_MINGW_JPEG_LIBRARY "$prefix/lib/libjpeg.a")
set(TOMARIGI_MINGW_PNG_LIBRARY "$prefix/lib/libpng16.a")
set(TOMARIGI_MINGW_IMAGEQUANT_LIBRARY "$prefix/lib/libimagequant.a")
set(TOMARIGI_MINGW_DEFLATE_LIBRARY "$prefix/lib/libdeflate.a")
set(TOMARIGI_MINGW_ZLIB_LIBRARY "/usr/x86_64-w64-mingw32/lib/libz.a")
set(TOMARIGI_MINGW_INCLUDE_DIRS "$prefix/include" "/usr/x86_64-w64-mingw32/include")
EOF
(cd "$work/src" && ls -1 *.dsc) >"$prefix/sources.txt"
echo "$stamp_text" >"$prefix/.stamp"
rm -rf "$work"
finish
