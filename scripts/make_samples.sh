#!/usr/bin/env bash
# Generates the sample pictures that `make run` converts: colourful "photos" (one of them
# stored sideways with EXIF orientation 6), a three-page bilevel TIFF in G4 and a PNG with
# transparency. Everything is drawn with the vips command line tool; nothing is downloaded.
# Usage: make_samples.sh OUT_DIR   (does nothing when the samples are already there)
set -euo pipefail

OUT="${1:?usage: make_samples.sh OUT_DIR}"
STAMP="$OUT/.complete"
[ -f "$STAMP" ] && exit 0

mkdir -p "$OUT"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# One-band pattern -> colourful sRGB picture.
colourise() { # in.v out
  vips falsecolour "$1" "$WORK/fc.v"
  vips copy "$WORK/fc.v" "$2" --interpretation srgb
}

photo_cells() {
  vips worley "$WORK/worley.v" 1600 1200 --cell-size 160 --seed 3
  vips scale "$WORK/worley.v" "$WORK/cells.v"
  colourise "$WORK/cells.v" "$OUT/01-cells.jpg[Q=90]"
}

photo_clouds() {
  vips perlin "$WORK/perlin.v" 2000 1500 --cell-size 300 --uchar --seed 7
  colourise "$WORK/perlin.v" "$OUT/02-clouds.jpg[Q=90]"
}

# Stored lying on its side; a viewer that honours orientation 6 (turn 90 degrees clockwise)
# shows it upright, with the word TOP at the top.
photo_sideways() {
  vips sines "$WORK/sines.v" 1200 1600 --hfreq 3 --vfreq 2 --uchar
  colourise "$WORK/sines.v" "$WORK/upright-bg.v"
  vips text "$WORK/label.v" "TOP" --dpi 900 --font "sans bold"
  vips bandjoin "$WORK/label.v $WORK/label.v $WORK/label.v" "$WORK/label3.v"
  vips copy "$WORK/label3.v" "$WORK/label3s.v" --interpretation srgb
  vips insert "$WORK/upright-bg.v" "$WORK/label3s.v" "$WORK/upright.v" 300 80
  vips rot "$WORK/upright.v" "$WORK/stored.v" d270
  vips copy "$WORK/stored.v" "$WORK/stored.jpg[Q=90,strip]"
  splice_orientation_6 "$WORK/stored.jpg" "$OUT/03-portrait-exif6.jpg"
}

# A minimal big-endian EXIF block holding only Orientation = 6, put right after the start
# marker of a JPEG that vips wrote without metadata.
splice_orientation_6() { # in.jpg out.jpg
  local header
  header="$(head -c 2 "$1" | od -An -tx1 | tr -d ' \n')"
  [ "$header" = "ffd8" ] || { echo "make_samples: $1 is not a JPEG" >&2; exit 1; }
  {
    head -c 2 "$1"
    printf '\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08'
    printf '\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00\x00\x00\x00\x00'
    tail -c +3 "$1"
  } >"$2"
}

# Three A4 pages at 150 dpi of black text on white, one bit per pixel, CCITT G4.
scan_pages() {
  for n in 1 2 3; do
    vips text "$WORK/text$n.v" \
      "<b>Velliro sample scan, page $n</b>

This page is a bilevel picture, the way a scanner stores a letter: one bit per pixel, \
compressed with CCITT Group 4. It stays bilevel through turning and resampling, so \
that the fax compressions apply to it.

Page $n of 3." --dpi 150 --width 1000
    vips invert "$WORK/text$n.v" "$WORK/inv$n.v"
    vips embed "$WORK/inv$n.v" "$WORK/page$n.v" 120 160 1240 1754 --extend background --background 255
    vips relational_const "$WORK/page$n.v" "$WORK/bw$n.v" moreeq 128
  done
  # Pages stacked top to bottom; tiffsave cuts them apart again by page height.
  # (join, not arrayjoin: the latter crashes in the vips 8.14 command line.)
  vips join "$WORK/bw1.v" "$WORK/bw2.v" "$WORK/bw12.v" vertical
  vips join "$WORK/bw12.v" "$WORK/bw3.v" "$WORK/scan.v" vertical
  vips tiffsave "$WORK/scan.v" "$OUT/04-scan-3-pages.tif" --compression ccittfax4 \
    --bitdepth 1 --page-height 1754 --xres 5.905512 --yres 5.905512
}

# A colourful disc on a transparent background.
png_with_alpha() {
  vips xyz "$WORK/xy.v" 800 800
  vips linear "$WORK/xy.v" "$WORK/centred.v" "1 1" " -400 -400"  # leading blank: not an option
  vips multiply "$WORK/centred.v" "$WORK/centred.v" "$WORK/sq.v"
  vips bandmean "$WORK/sq.v" "$WORK/halfdist.v"
  vips relational_const "$WORK/halfdist.v" "$WORK/mask.v" less 72000
  vips eye "$WORK/eye.v" 800 800 --uchar
  colourise "$WORK/eye.v" "$WORK/disc.v"
  vips bandjoin "$WORK/disc.v $WORK/mask.v" "$WORK/rgba.v"
  vips copy "$WORK/rgba.v" "$OUT/05-disc-transparent.png" --interpretation srgb
}

photo_cells
photo_clouds
photo_sideways
scan_pages
png_with_alpha
touch "$STAMP"
