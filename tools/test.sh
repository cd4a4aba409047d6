#!/usr/bin/env bash
# Builds everything and runs every test: a syntax check of the Win32 code and
# clang-tidy first, then the native unit tests (also under AddressSanitizer
# and UndefinedBehaviorSanitizer), the Windows unit tests under Wine, and the
# end-to-end tests of the real tomarigi.exe under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

timings=()
stage() {
  local name=$1
  shift
  echo "=== $name" >&2
  local started=$SECONDS
  "$@"
  timings+=("$(printf '%-28s %4d s' "$name" $((SECONDS - started)))")
}

stage "set-up" tools/setup.sh
stage "code format" tools/check_format.sh
stage "include layers" python3 tools/check_layers.py
# The image libraries are optional for a Windows build, not for a full test run.
stage "windows configure" bash -c \
  'cmake --preset windows -DTOMARIGI_REQUIRE_IMAGE_LIBRARIES=ON >/dev/null'
stage "win32 syntax check" tools/check_win32_syntax.py
stage "native build" bash -c 'cmake --preset native >/dev/null && cmake --build --preset native'
stage "clang-tidy" tools/clang_tidy.sh
stage "native tests" ctest --preset native
stage "sanitizer build" bash -c 'cmake --preset native-asan >/dev/null && cmake --build --preset native-asan'
stage "sanitizer tests" ctest --preset native-asan
stage "windows build" cmake --build --preset windows
stage "windows unit tests" tools/wine-env.sh ctest --preset windows -L unit --no-tests=error
stage "e2e tests" tools/wine-env.sh ctest --preset windows -L e2e --no-tests=error
# The same on a screen at 150 %: every window laid out at its monitor's scale.
stage "e2e tests at 144 dpi" env TOMARIGI_WINE_DPI=144 \
  tools/wine-env.sh ctest --preset windows -L e2e --no-tests=error

echo "=== all tests passed" >&2
printf '%s\n' "${timings[@]}" >&2
