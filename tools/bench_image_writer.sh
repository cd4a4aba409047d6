#!/usr/bin/env bash
# Measures the image writers against the command-line tools of the same
# libraries (cjpeg, optipng, pngquant) and libpng's default settings, on one
# corpus in one run, and prints one table with the targets.
#
#   tools/bench_image_writer.sh [--runs N]
#
# The corpus (screenshots of three sets of Wine programs and a small dialog,
# drawn images: dark and light text-heavy windows, photos, gradients and a
# 3840x2160 desktop, a dialog, a web page, a 4K editor, a spreadsheet, and
# held out from the tuning a chat window, a dark app, a terminal, a slide
# and a 4K photo editor; see bench/image_writer/make_corpus.py; 30 images
# from 420x330 to 3840x2160) is made once
# under tools/wine-env.sh and cached in build/bench-corpus/; delete that
# folder to make it anew. Set TOMARIGI_WINEPREFIX (or TOMARIGI_CACHE) to use
# your own Wine prefix.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=7
[ "${1:-}" = "--runs" ] && runs=$2

tools/setup.sh
cmake --preset native >/dev/null
cmake --build --preset native -j2 --target image_writer_bench >/dev/null

corpus=build/bench-corpus
if [ ! -f "$corpus/.complete" ]; then
  tools/wine-env.sh python3 bench/image_writer/make_corpus.py "$corpus"
  for png in "$corpus"/*.png; do convert "$png" -depth 8 "${png%.png}.ppm"; done
  touch "$corpus/.complete"
fi

python3 bench/image_writer/compare.py --bench build/native/bench/image_writer/image_writer_bench \
  --corpus "$corpus" --out build/bench-out --runs "$runs"
