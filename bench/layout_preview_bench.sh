#!/usr/bin/env bash
# The page layout preview: opening with a 4 x 4 page of 24-megapixel JPEGs and redrawing
# after a setting changed, against vipsthumbnail reducing the same 16 files to 500 pixels.
#   bench/layout_preview_bench.sh [build dir]   (default: build; a configured build with the desktop program)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=$BUILD/layout-preview-bench
CORPUS=$BUILD/layout-preview-corpus

mkdir -p "$OUT"
cmake --build "$BUILD" -j2 --target layout_preview_uibench >/dev/null
BENCH=$BUILD/bench/layout_preview_uibench

# Sixteen 24-megapixel (6000 x 4000) photographs' worth of smoothed noise.
if [ ! -f "$CORPUS/photo16.jpg" ]; then
  mkdir -p "$CORPUS"
  vips gaussnoise "$CORPUS/n.v" 6000 4000 --mean 128 --sigma 40
  vips gaussblur "$CORPUS/n.v" "$CORPUS/b.v" 1.5
  vips bandjoin "$CORPUS/b.v $CORPUS/b.v $CORPUS/b.v" "$CORPUS/c.v"
  vips cast "$CORPUS/c.v" "$CORPUS/photo01.jpg[Q=90]" uchar
  rm -f "$CORPUS/n.v" "$CORPUS/b.v" "$CORPUS/c.v"
  for i in $(seq -w 2 16); do cp "$CORPUS/photo01.jpg" "$CORPUS/photo$i.jpg"; done
fi
ls -l "$CORPUS/photo01.jpg"
export QT_QPA_PLATFORM=offscreen

echo "== layout preview (ms) =="
"$BENCH" "$CORPUS" 5 21

echo "== vipsthumbnail of the same 16 files to 500 pixels, one process (5 runs) =="
for run in 1 2 3 4 5; do
  rm -rf "$OUT/thumbs" && mkdir -p "$OUT/thumbs"
  /usr/bin/time -f "wall %e s  cpu %U + %S s" \
    vipsthumbnail "$CORPUS"/photo*.jpg --size 500 -o "$OUT/thumbs/%s.jpg"
done
