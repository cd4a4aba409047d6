#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ python3 locales clang-format clang-tidy git
  googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix wine wine64
  xvfb xdotool x11-utils imagemagick
  fonts-wine fonts-ipafont-gothic fonts-ipafont-mincho
  pkg-config libjpeg62-turbo-dev libpng-dev libimagequant-dev libdeflate-dev
  libjpeg-turbo-progs optipng pngquant
  nasm libz-mingw-w64-dev dpkg-dev zip
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Static MinGW builds of the image libraries for TransG32.dll (once per cache).
"$(dirname "$0")/third-party.sh"
