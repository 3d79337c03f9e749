#!/usr/bin/env bash
# Kept JPEG and fax data against img2pdf and tiff2pdf, and Flate against LZW, in one run.
#
#   photos: 24 synthetic 12-megapixel photographs (JPEG Q 92, every other one progressive),
#           velliro-cli --compression jpeg --quality 100 --keep-original vs img2pdf
#   scan:   100 A4 pages at 300 dpi, bilevel G4, one strip a page,
#           velliro-cli --compression g4 --quality 100 --keep-original vs img2pdf, tiff2pdf
#   screenshots and icons: Flate vs LZW, size and time (the W3 icons of Debian's
#           apache2-data, downloaded with apt-get download and unpacked into the work folder)
#
# Usage: keep_original_bench.sh BUILD_DIR [SCREENSHOT_DIR]   (RUNS=5 hyperfine runs each)
set -euo pipefail
export LC_ALL=C

BUILD="$(cd "${1:?build folder}" && pwd)"
SHOTS="${2:-$BUILD/screenshots}"
CLI="$BUILD/src/velliro-cli"
RUNS="${RUNS:-5}"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/velliro-keep-XXXXXX")"
[ -x "$CLI" ] || { echo "no velliro-cli at $CLI" >&2; exit 1; }
echo "work folder: $WORK; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

# Photos: smooth noise drawn small and enlarged, so they code like photographs.
mkdir -p "$WORK/photos"
for i in $(seq -w 1 24); do
  vips gaussnoise "$WORK/n.v" 500 375 --sigma 60 --mean 128 --seed "$i"
  vips bandjoin "$WORK/n.v $WORK/n.v $WORK/n.v" "$WORK/c.v"
  vips resize "$WORK/c.v" "$WORK/big.v" 8 --kernel cubic
  interlace=false
  [ $((10#$i % 2)) -eq 0 ] && interlace=true
  vips jpegsave "$WORK/big.v" "$WORK/photos/p$i.jpg" --Q 92 --interlace="$interlace" 2>/dev/null ||
    vips jpegsave "$WORK/big.v" "$WORK/photos/p$i.jpg" --Q 92
done
rm -f "$WORK"/*.v

# Scan: one text-like A4 page at 300 dpi, coded G4 as one strip, 100 times over.
mkdir -p "$WORK/scan"
vips text "$WORK/t.v" "$(yes 'Velliro scans pages of text into one PDF, page after page. ' | head -n 60 | tr -d '\n')" \
  --width 2200 --dpi 300 --font "sans 11"
vips embed "$WORK/t.v" "$WORK/page.v" 140 200 2480 3508
vips relational_const "$WORK/page.v" "$WORK/bw.v" less 128   # text black, ground white
vips tiffsave "$WORK/bw.v" "$WORK/scan/page.tif" --bitdepth 1 --compression ccittfax4
pages=()
for _ in $(seq 100); do pages+=("$WORK/scan/page.tif"); done
tiffcp -c g4 -r 4000 "${pages[@]}" "$WORK/scan/scan-100.tif"
rm -f "$WORK"/*.v "$WORK/scan/page.tif"

# Icons: the W3 icons.
mkdir -p "$WORK/deb" "$WORK/icons"
(cd "$WORK/deb" && apt-get download -qq apache2-data >/dev/null 2>&1)
dpkg -x "$WORK"/deb/apache2-data_*.deb "$WORK/deb/root"
cp "$WORK"/deb/root/usr/share/apache2/icons/*.png "$WORK/icons/"
mapfile -t ICONS < <(find "$WORK/icons" -maxdepth 1 -name '*.png' | sort)
mapfile -t SHOT_FILES < <(find "$SHOTS" -maxdepth 1 -name '*.png' | sort)

cat "$WORK"/photos/* "$WORK/scan/scan-100.tif" >/dev/null
echo
echo "photos: $(du -cb "$WORK"/photos/*.jpg | tail -n1 | cut -f1) bytes of JPEG; scan: $(stat -c %s "$WORK/scan/scan-100.tif") bytes"
echo "icons: ${#ICONS[@]} files; screenshots: ${#SHOT_FILES[@]} files"

cd "$WORK"
hyperfine -N -w 1 -r "$RUNS" --export-markdown "$WORK/keep.md" \
  -n "photos velliro-cli --keep-original" \
  "$CLI -q --picture-size --margin 0 --compression jpeg --quality 100 --keep-original $WORK/photos -o $WORK/photos-velliro.pdf" \
  -n "photos img2pdf" "img2pdf -o $WORK/photos-img2pdf.pdf $(echo "$WORK"/photos/*.jpg)" \
  -n "scan velliro-cli --keep-original" \
  "$CLI -q --picture-size --margin 0 --compression g4 --quality 100 --keep-original $WORK/scan/scan-100.tif -o $WORK/scan-velliro.pdf" \
  -n "scan velliro-cli (re-coded)" \
  "$CLI -q --picture-size --margin 0 --compression g4 --quality 100 $WORK/scan/scan-100.tif -o $WORK/scan-velliro-recoded.pdf" \
  -n "scan img2pdf" "img2pdf -o $WORK/scan-img2pdf.pdf $WORK/scan/scan-100.tif" \
  -n "scan tiff2pdf" "tiff2pdf -o $WORK/scan-tiff2pdf.pdf $WORK/scan/scan-100.tif" \
  -n "screenshots LZW" \
  "$CLI -q --picture-size --margin 0 --compression lzw --quality 100 --keep-order ${SHOT_FILES[*]} -o $WORK/shots-lzw.pdf" \
  -n "screenshots Flate" \
  "$CLI -q --picture-size --margin 0 --compression flate --quality 100 --keep-order ${SHOT_FILES[*]} -o $WORK/shots-flate.pdf" \
  -n "icons LZW" \
  "$CLI -q --picture-size --margin 0 --compression lzw --quality 100 --keep-order ${ICONS[*]} -o $WORK/icons-lzw.pdf" \
  -n "icons Flate" \
  "$CLI -q --picture-size --margin 0 --compression flate --quality 100 --keep-order ${ICONS[*]} -o $WORK/icons-flate.pdf" \
  >/dev/null
cat "$WORK/keep.md"
echo
echo "output sizes (bytes):"
for f in photos-velliro photos-img2pdf scan-velliro scan-velliro-recoded scan-img2pdf scan-tiff2pdf \
         shots-lzw shots-flate icons-lzw icons-flate; do
  printf '%s\t%s\n' "$f" "$(stat -c %s "$WORK/$f.pdf")"
done
# Image streams only: what the compression itself gives, without page overhead.
for f in shots-lzw shots-flate icons-lzw icons-flate; do
  printf '%s image bytes\t%s\n' "$f" "$(python3 -c '
import re, sys
data = open(sys.argv[1], "rb").read()
print(sum(int(n) for n in re.findall(rb"/Subtype /Image\n/Length (\d+)", data)))' "$WORK/$f.pdf")"
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
