#!/usr/bin/env bash
# Screenshots of the settings and time-format dialogs under Wine at a DPI:
#
#   tools/screenshot_dialogs.sh [dpi (96)] [folder (build/screenshots)]
#
# A DPI other than 96 is set in a copy of the Wine prefix (beside the usual
# cache, "<cache>-dpi<N>"), never in the prefix the tests use. Needs the
# Windows build (tomarigi, TransG32 and e2e_driver).
set -euo pipefail
cd "$(dirname "$0")/.."
dpi=${1:-96}
out=${2:-build/screenshots}
cache="${TOMARIGI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tomarigi}"
if [ "$dpi" != 96 ]; then
  base=$cache
  cache="$base-dpi$dpi"
  if [ ! -f "$cache/wineprefix/.tomarigi-ready" ]; then
    # A prepared prefix to copy: one session makes it if it is not there yet.
    [ -f "$base/wineprefix/.tomarigi-ready" ] || TOMARIGI_CACHE=$base tools/wine-env.sh true
    mkdir -p "$cache"
    (flock 9; cp -a "$base/wineprefix" "$cache/wineprefix") 9>"$base/wine-session.lock"
  fi
  TOMARIGI_CACHE=$cache tools/wine-env.sh \
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
fi
TOMARIGI_CACHE=$cache exec tools/wine-env.sh python3 tools/screenshot_dialogs.py --out "$out"
