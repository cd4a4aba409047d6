#!/usr/bin/env bash
# Screenshots of the settings and time-format dialogs under Wine at a DPI:
#
#   tools/screenshot_dialogs.sh [dpi (96)] [folder (build/screenshots)]
#
# A DPI other than 96 is set in a Wine prefix of its own, never in the one
# the tests at 96 use. Needs the Windows build (tomarigi, TransG32 and
# e2e_driver).
set -euo pipefail
cd "$(dirname "$0")/.."
dpi=${1:-96}
out=${2:-build/screenshots}
# tools/wine-env.sh gives a DPI other than 96 a prefix of its own.
TOMARIGI_WINE_DPI=$dpi exec tools/wine-env.sh python3 tools/screenshot_dialogs.py --out "$out"
