#!/usr/bin/env bash
# Peak memory and time of huge pictures: velliro-cli beside `vips thumbnail` on the same
# files, in one run. The pictures are made in a scratch folder and never kept:
#   png-30000.png   30000 x 30000 RGB PNG (900 MP)
#   tiff-16000.tif  16000 x 9000 RGB TIFF, 256 x 256 tiles, deflate
#   jpeg-236mp.jpg  18800 x 12550 RGB JPEG at quality 100 (236 MP), baseline
# Each is a smooth picture blown up from a 300-pixel one with `vips resize`, which
# streams, so making them needs little memory.
#
# Usage: huge_pictures.sh VELLIRO_CLI [SCRATCH_DIR]   (default scratch: /tmp/velliro-huge)
set -euo pipefail

CLI="$(realpath "$1")"
SCRATCH="${2:-/tmp/velliro-huge}"
mkdir -p "$SCRATCH"
cd "$SCRATCH"

make_pictures() {
  [ -f seed.v ] || {
    vips gaussnoise noise.v 300 300 --sigma 60 --mean 128
    vips gaussblur noise.v red.v 6
    vips rot red.v green.v d90
    vips flip red.v blue.v horizontal
    vips bandjoin "red.v green.v blue.v" joined.v
    vips cast joined.v cast.v uchar
    vips copy cast.v seed.v --interpretation srgb
    rm -f noise.v red.v green.v blue.v joined.v cast.v
  }
  [ -f png-30000.png ] || vips resize seed.v "png-30000.png[compression=1]" 100 --kernel linear
  [ -f tiff-16000.tif ] || vips resize seed.v "tiff-16000.tif[tile,tile-width=256,tile-height=256,compression=deflate]" \
    53.3334 --vscale 30 --kernel linear
  [ -f jpeg-236mp.jpg ] || vips resize seed.v "jpeg-236mp.jpg[Q=100]" 62.6667 --vscale 41.8334 --kernel linear
}

measure() {  # label, command...
  local label="$1"
  shift
  /usr/bin/time -v "$@" 2> time.txt >/dev/null || { cat time.txt >&2; echo "$label failed" >&2; }
  local rss wall cpu
  rss=$(awk -F': ' '/Maximum resident/ {printf "%d", $2 / 1024}' time.txt)
  wall=$(awk -F': ' '/Elapsed \(wall/ {print $2}' time.txt)
  cpu=$(awk -F': ' '/User time|System time/ {t += $2} END {printf "%.1f s", t}' time.txt)
  printf '| %s | %s MB | %s | %s |\n' "$label" "$rss" "$cpu" "$wall"
}

make_pictures
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
vipsheader png-30000.png tiff-16000.tif jpeg-236mp.jpg
echo "| Run | Peak RSS | CPU (user + sys) | Wall time |"
echo "|---|---|---|---|"
for f in png-30000.png tiff-16000.tif jpeg-236mp.jpg; do
  measure "velliro-cli $f (A4, quality 20)" "$CLI" -q --threads 1 "$f" -o out.pdf
  measure "velliro-cli $f (A4, quality 100)" "$CLI" -q --threads 1 --quality 100 "$f" -o out.pdf
  measure "vips thumbnail $f 6431" vips thumbnail "$f" thumb.jpg 6431
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
rm -f out.pdf thumb.jpg time.txt
