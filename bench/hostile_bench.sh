#!/usr/bin/env bash
# Peak memory and time of velliro-cli on hostile pictures and many-frame files, once each,
# with an older build beside it where given. Prints one Markdown table.
#
# Usage: hostile_bench.sh BUILD_DIR [OLD_BUILD_DIR]
#   OLD_MAX_FRAMES=1000  frame counts above this are not given to the old build (it takes
#                        time in the square of the frames)
set -euo pipefail
export LC_ALL=C

NEW="$(cd "$1" && pwd)/src/velliro-cli"
OLD="${2:+$(cd "$2" && pwd)/src/velliro-cli}"
OLD_MAX_FRAMES="${OLD_MAX_FRAMES:-1000}"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/velliro-hostile-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# A lossless WebP of a few kilobytes, one colour, 11585 x 11585 pixels: 512 MiB as RGBA.
vips black "lying.webp[lossless]" 11585 11585 --bands 3
python3 - <<'PY'
for i in range(4):
    open('lying%d.webp' % i, 'wb').write(open('lying.webp', 'rb').read())
open('drawing.png', 'w').write('<svg xmlns="http://www.w3.org/2000/svg" width="11000" '
                               'height="11000"><rect width="100%" height="100%" fill="red"/></svg>')
open('document.jpg', 'w').write('%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj 2 0 obj'
                                '<</Type/Pages/Kids[3 0 R]/Count 1>>endobj 3 0 obj<</Type/Page'
                                '/Parent 2 0 R/MediaBox[0 0 8000 8000]>>endobj\ntrailer<</Root'
                                ' 1 0 R>>\n%%EOF\n')
PY
vips black good.jpg 64 48
for n in 1000 3000; do
  convert -size 8x8 gradient: -duplicate $((n - 1)) -depth 8 -type Grayscale "pages$n.tif"
  convert -size 8x8 gradient: -duplicate $((n - 1)) "frames$n.gif"
done
# One 24-megapixel photo-like JPEG, listed 200 times.
vips gaussnoise noise.v 6000 4000 --sigma 40 --mean 128
vips bandjoin "noise.v noise.v noise.v" rgb.v
vips copy rgb.v photo.jpg[Q=85]
PHOTOS=(); for i in $(seq 200); do PHOTOS+=(photo.jpg); done

run() {  # binary args...
  local bin="$1"; shift
  /usr/bin/time -f '%e %M %x' -o stats.txt "$bin" "$@" -q -o out.pdf >/dev/null 2>&1 || true
  tail -1 stats.txt | awk '{ printf "%.2f s, %d MB, exit %d", $1, $2 / 1024, $3 }'
}

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "| Case | This build | Older build |"
echo "|---|---|---|"
row() {  # label frames args...
  local label="$1" frames="$2"; shift 2
  local new old="-"
  new="$(run "$NEW" "$@")"
  if [ -n "$OLD" ] && [ "$frames" -le "$OLD_MAX_FRAMES" ]; then old="$(run "$OLD" "$@")"; fi
  echo "| $label | $new | $old |"
}
row "WebP 11585 x 11585 of one colour (5 KB), + 1 good" 1 lying.webp good.jpg
row "4 such WebP, --threads 4, + 1 good" 1 lying0.webp lying1.webp lying2.webp lying3.webp good.jpg --threads 4
row "SVG named .png, + 1 good" 1 drawing.png good.jpg
row "PDF named .jpg, + 1 good" 1 document.jpg good.jpg
row "TIFF 1000 pages 8 x 8" 1000 pages1000.tif
row "TIFF 3000 pages 8 x 8" 3000 pages3000.tif
row "GIF 1000 frames 8 x 8" 1000 frames1000.gif
row "GIF 3000 frames 8 x 8" 3000 frames3000.gif
row "200 x 24 MP JPEG (one file listed 200 times)" 1 "${PHOTOS[@]}"
echo
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
