#!/usr/bin/env bash
# Photos (W1) and icons (W3) side by side in one run:
#   W1: 24 photos to A4 with the defaults; velliro-cli against a plain libvips pipeline
#       doing the same pictures' work (JPEG decoded at 1/2 scale, Lanczos-3 to the pixel
#       size velliro-cli kept, JPEG quality 80, two processes at a time) and ImageMagick
#       with the same resize and quality.
#   W3: 200 RGBA PNG icons, 4 x 4 per page; velliro-cli against ImageMagick placing each
#       icon on a page of its own at the size velliro-cli kept.
#   bench/speed_bench.sh [build dir]   BASELINE=<older velliro-cli> adds it to both
# The pictures are generated into $BUILD/speed-corpus (photos: 12.2 megapixels, smoothed
# noise over shading, Q 90; icons: 256 x 256 discs with soft edges). hyperfine gives the
# wall (median) and CPU (user + system, mean) times.
set -euo pipefail
export LC_ALL=C
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
CLI=$BUILD/src/velliro-cli
CORPUS=$BUILD/speed-corpus
WORK=$(mktemp -d "${TMPDIR:-/tmp}/velliro-speed-XXXXXX")
RUNS=${RUNS:-3}
IM=$(command -v convert-im6.q16 || command -v convert)
# Debian's ImageMagick policy caps memory and forbids the PDF coder's name; as in
# run_conversion_bench.sh, our own policy lifts the caps and PDFA: writes the PDF.
mkdir -p "$WORK/magick"
cat >"$WORK/magick/policy.xml" <<'POL'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="16GiB"/>
  <policy domain="resource" name="area" value="4GP"/>
  <policy domain="resource" name="disk" value="32GiB"/>
  <policy domain="resource" name="width" value="64KP"/>
  <policy domain="resource" name="height" value="64KP"/>
</policymap>
POL
export MAGICK_CONFIGURE_PATH="$WORK/magick"

if [ ! -f "$CORPUS/photos/photo24.jpg" ]; then
  mkdir -p "$CORPUS/photos"
  for k in 1 2 3 4; do
    vips gaussnoise "$CORPUS/n.v" 4288 2856 --mean 128 --sigma 60
    vips gaussblur "$CORPUS/n.v" "$CORPUS/b.v" 1.5
    vips bandjoin "$CORPUS/b.v $CORPUS/b.v $CORPUS/b.v" "$CORPUS/c.v"
    vips linear "$CORPUS/c.v" "$CORPUS/s.v" "1 0.$k 0.8" "0 $((k * 20)) 30"
    vips cast "$CORPUS/s.v" "$CORPUS/base$k.jpg[Q=90]" uchar
  done
  rm -f "$CORPUS"/*.v
  for i in $(seq 1 24); do
    cp "$CORPUS/base$(( (i - 1) % 4 + 1 )).jpg" "$CORPUS/photos/photo$(printf %02d "$i").jpg"
  done
fi
if [ ! -f "$CORPUS/icons/icon200.png" ]; then
  mkdir -p "$CORPUS/icons"
  for k in 1 2 3 4 5; do
    "$IM" -size 256x256 xc:none -fill "hsl($((k * 60)),80%,50%)" \
      -draw "circle 128,128 128,$((10 + k * 8))" -blur 0x3 \
      -fill white -draw "rectangle 96,96 160,160" "PNG32:$CORPUS/icon-base$k.png"
  done
  for i in $(seq 1 200); do
    cp "$CORPUS/icon-base$(( (i - 1) % 5 + 1 )).png" "$CORPUS/icons/icon$(printf %03d "$i").png"
  done
fi
mapfile -t PHOTOS < <(ls "$CORPUS"/photos/*.jpg | sort)
mapfile -t ICONS < <(ls "$CORPUS"/icons/*.png | sort)
cat "${PHOTOS[@]}" "${ICONS[@]}" >/dev/null

# Sizes velliro-cli kept, in order.
"$CLI" -q --keep-order "${PHOTOS[@]}" -o "$WORK/photos.pdf"
mapfile -t PHOTO_SIZES < <(pdfimages -list "$WORK/photos.pdf" | awk 'NR > 2 { print $4 " " $5 }')
"$CLI" -q --keep-order --tiling 4x4 "${ICONS[@]}" -o "$WORK/icons.pdf"
mapfile -t ICON_SIZES < <(pdfimages -list "$WORK/icons.pdf" | awk 'NR > 2 { print $4 "x" $5 }')

: >"$WORK/vips-jobs.txt"
IM_PHOTOS=()
for i in "${!PHOTOS[@]}"; do
  read -r w h <<<"${PHOTO_SIZES[$i]}"
  read -r sw sh <<<"$(vipsheader -f width "${PHOTOS[$i]}") $(vipsheader -f height "${PHOTOS[$i]}")"
  hs=$(awk -v a="$w" -v b="$sw" 'BEGIN { printf "%.6f", a / int((b + 1) / 2) }')
  vs=$(awk -v a="$h" -v b="$sh" 'BEGIN { printf "%.6f", a / int((b + 1) / 2) }')
  echo "${PHOTOS[$i]}[shrink=2] $WORK/vips$i.jpg[Q=80] $hs --vscale $vs --kernel lanczos3" >>"$WORK/vips-jobs.txt"
  IM_PHOTOS+=( "(" "${PHOTOS[$i]}" -resize "${w}x${h}!" ")" )
done
IM_ICONS=()
for i in "${!ICONS[@]}"; do
  IM_ICONS+=( "(" "${ICONS[$i]}" -background white -alpha remove -alpha off -resize "${ICON_SIZES[$i]}!" ")" )
done
cat >"$WORK/vips.sh" <<EOS
xargs -P 2 -L 1 sh -c 'vips resize \$0 \$1 \$2 \$3 \$4 \$5 \$6' <"$WORK/vips-jobs.txt"
EOS
{ printf 'exec'; printf ' %q' "$IM" "${IM_PHOTOS[@]}" -quality 80 -compress jpeg "PDFA:$WORK/photos-im.pdf"; echo; } >"$WORK/im-photos.sh"
{ printf 'exec'; printf ' %q' "$IM" "${IM_ICONS[@]}" -quality 80 -compress jpeg "PDFA:$WORK/icons-im.pdf"; echo; } >"$WORK/im-icons.sh"

W1=( -n velliro-cli "$CLI -q --keep-order ${PHOTOS[*]} -o $WORK/photos.pdf"
     -n vips-2-processes "bash $WORK/vips.sh" )
W3=( -n velliro-cli "$CLI -q --keep-order --tiling 4x4 ${ICONS[*]} -o $WORK/icons.pdf" )
if [ -n "${BASELINE:-}" ]; then
  W1+=( -n velliro-cli-before "$BASELINE -q --keep-order ${PHOTOS[*]} -o $WORK/photos-before.pdf" )
  W3+=( -n velliro-cli-before "$BASELINE -q --keep-order --tiling 4x4 ${ICONS[*]} -o $WORK/icons-before.pdf" )
fi

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== W1: 24 photos to A4 =="
hyperfine --style basic --runs "$RUNS" --export-csv "$WORK/w1.csv" "${W1[@]}" >/dev/null
hyperfine --style basic --runs 1 --export-csv "$WORK/w1-im.csv" -n imagemagick "bash $WORK/im-photos.sh" >/dev/null
echo "== W3: 200 icons, 4 x 4 =="
hyperfine --style basic --runs "$RUNS" --export-csv "$WORK/w3.csv" "${W3[@]}" >/dev/null
hyperfine --style basic --runs 1 --export-csv "$WORK/w3-im.csv" -n imagemagick "bash $WORK/im-icons.sh" >/dev/null
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
for f in w1 w1-im w3 w3-im; do
  awk -F, -v set="$f" 'NR > 1 { printf "%s %s: wall median %.2f s, cpu %.2f s\n", set, $1, $4, $5 + $6 }' "$WORK/$f.csv"
done
/usr/bin/time -v "$CLI" -q --keep-order "${PHOTOS[@]}" -o "$WORK/photos.pdf" 2>&1 >/dev/null |
  awk -F': ' '/Maximum resident/ { printf "W1 velliro-cli peak memory %.0f MB\n", $2 / 1024 }'
echo "outputs in $WORK"
