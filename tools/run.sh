#!/usr/bin/env bash
# Builds tomarigi.exe and runs it under Wine.
#  - With a display ($DISPLAY reachable): the tag runs there until it is closed.
#  - Without one: a private virtual display is started with Wine's notepad as
#    a target, the tag runs beside it, and a screenshot is saved and printed.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target tomarigi TransG32 e2e_driver

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  TOMARIGI_USE_DISPLAY=1 exec tools/wine-env.sh wine build/windows/tomarigi.exe
fi
exec tools/wine-env.sh python3 tools/headless_run.py \
  --exe build/windows/tomarigi.exe \
  --driver build/windows/tests/e2e/e2e_driver.exe \
  --screenshots build/screenshots
