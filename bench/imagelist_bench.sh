#!/usr/bin/env bash
# Builds and runs the image list benchmark on a generated corpus.
#   bench/imagelist_bench.sh [build dir]   (default: build; a configured build with the desktop program)
# The corpus goes to $BUILD/imagelist-corpus: 10,000 copies of a 640 x 480 JPEG and 24
# copies of a 6000 x 4000 (24-megapixel) JPEG of noise. vipsthumbnail on the first
# screen's 24 files is measured in the same run for comparison.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
CORPUS=$BUILD/imagelist-corpus
OUT=$BUILD/imagelist-bench

if [ ! -f "$CORPUS/many/img10000.jpg" ]; then
  mkdir -p "$CORPUS/many" "$CORPUS/large"
  vips gaussnoise "$CORPUS/n.v" 640 480 --mean 128 --sigma 30
  vips bandjoin "$CORPUS/n.v $CORPUS/n.v $CORPUS/n.v" "$CORPUS/c.v"
  vips cast "$CORPUS/c.v" "$CORPUS/small.jpg[Q=85]" uchar
  vips gaussnoise "$CORPUS/n.v" 6000 4000 --mean 128 --sigma 20
  vips bandjoin "$CORPUS/n.v $CORPUS/n.v $CORPUS/n.v" "$CORPUS/c.v"
  vips cast "$CORPUS/c.v" "$CORPUS/big.jpg[Q=90]" uchar
  rm -f "$CORPUS/n.v" "$CORPUS/c.v"
  python3 - "$CORPUS" <<'PY'
import shutil, sys
root = sys.argv[1]
for i in range(1, 10001):
    shutil.copyfile(f"{root}/small.jpg", f"{root}/many/img{i:05d}.jpg")
for i in range(1, 25):
    shutil.copyfile(f"{root}/big.jpg", f"{root}/large/photo{i:02d}.jpg")
PY
fi

mkdir -p "$OUT"
cmake --build "$BUILD" -j2 --target imagelist_uibench >/dev/null

echo "== velliro image list (offscreen) =="
QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$BUILD/bench/imagelist_uibench" "$CORPUS/many" "$CORPUS/large" \
  2> "$OUT/time.txt"
grep -E "Maximum resident|Elapsed" "$OUT/time.txt"

echo "== vipsthumbnail, the first screen's 24 large JPEGs in one process =="
FIRST=$(ls "$CORPUS"/large/*.jpg | head -24 | tr '\n' ' ')
hyperfine --warmup 1 --runs 5 "vipsthumbnail --size 80x100 -o $OUT/tn_%s.jpg $FIRST"
