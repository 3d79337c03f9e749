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

if [ ! -f "$CORPUS/exif/photo24.jpg" ]; then
  # The same large JPEG with a camera's 160 x 107 EXIF preview in an APP1 block.
  mkdir -p "$CORPUS/exif"
  vips thumbnail "$CORPUS/big.jpg" "$CORPUS/preview.jpg[Q=85,strip]" 160
  python3 - "$CORPUS" <<'PY'
import struct, sys
root = sys.argv[1]
main = open(f"{root}/big.jpg", "rb").read()
preview = open(f"{root}/preview.jpg", "rb").read()
tiff = b"II*\0" + struct.pack("<I", 8)
tiff += struct.pack("<H", 1) + struct.pack("<HHII", 0x0112, 3, 1, 1) + struct.pack("<I", 26)
data_at = 26 + 2 + 2 * 12 + 4
tiff += struct.pack("<H", 2) + struct.pack("<HHII", 0x0201, 4, 1, data_at)
tiff += struct.pack("<HHII", 0x0202, 4, 1, len(preview)) + struct.pack("<I", 0) + preview
body = b"Exif\0\0" + tiff
app1 = b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body
photo = main[:2] + app1 + main[2:]
for i in range(1, 25):
    open(f"{root}/exif/photo{i:02d}.jpg", "wb").write(photo)
PY
fi

mkdir -p "$OUT"
# A shared thumbnail cache of the run's own, empty at the start.
export XDG_CACHE_HOME=$OUT/xdg-cache
rm -rf "$XDG_CACHE_HOME"
cmake --build "$BUILD" -j2 --target imagelist_uibench >/dev/null

echo "== velliro image list (offscreen) =="
QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$BUILD/bench/imagelist_uibench" "$CORPUS/many" "$CORPUS/large" "$CORPUS/exif" \
  2> "$OUT/time.txt"
grep -E "Maximum resident|Elapsed" "$OUT/time.txt"

echo "== vipsthumbnail, the first screen's 24 large JPEGs in one process =="
FIRST=$(ls "$CORPUS"/large/*.jpg | head -24 | tr '\n' ' ')
hyperfine --warmup 1 --runs 5 "vipsthumbnail --size 80x100 -o $OUT/tn_%s.jpg $FIRST"
