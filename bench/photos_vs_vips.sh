#!/usr/bin/env bash
# velliro-cli on 24 photos to A4 with the defaults, side by side in one run with a plain
# libvips pipeline doing the same pictures' work: JPEG decoded at 1/2 scale, Lanczos-3 to
# the pixel size velliro-cli kept, JPEG quality 80, two processes at a time.
#   bench/photos_vs_vips.sh [build dir]   (default: build)
# The photos are generated (12.2 megapixels each, smoothed noise over shading, Q 90) into
# $BUILD/photos-corpus; hyperfine gives wall (median) and CPU (user + system) times.
set -euo pipefail
export LC_ALL=C
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
CLI=$BUILD/src/velliro-cli
CORPUS=$BUILD/photos-corpus
WORK=$(mktemp -d "${TMPDIR:-/tmp}/velliro-photos-XXXXXX")
RUNS=${RUNS:-3}

if [ ! -f "$CORPUS/photo24.jpg" ]; then
  mkdir -p "$CORPUS"
  for k in 1 2 3 4; do
    vips gaussnoise "$CORPUS/n.v" 4288 2856 --mean 128 --sigma 60
    vips gaussblur "$CORPUS/n.v" "$CORPUS/b.v" 1.5
    vips bandjoin "$CORPUS/b.v $CORPUS/b.v $CORPUS/b.v" "$CORPUS/c.v"
    vips linear "$CORPUS/c.v" "$CORPUS/s.v" "1 0.$k 0.8" "0 $((k * 20)) 30"
    vips cast "$CORPUS/s.v" "$CORPUS/base$k.jpg[Q=90]" uchar
  done
  rm -f "$CORPUS"/*.v
  for i in $(seq 1 24); do cp "$CORPUS/base$(( (i - 1) % 4 + 1 )).jpg" "$CORPUS/photo$(printf %02d "$i").jpg"; done
fi
mapfile -t PHOTOS < <(ls "$CORPUS"/photo*.jpg | sort)
cat "${PHOTOS[@]}" >/dev/null

"$CLI" --keep-order "${PHOTOS[@]}" -o "$WORK/velliro.pdf" >/dev/null
mapfile -t SIZES < <(pdfimages -list "$WORK/velliro.pdf" | awk 'NR > 2 { print $4 " " $5 }')
: >"$WORK/jobs.txt"
for i in "${!PHOTOS[@]}"; do
  read -r w h <<<"${SIZES[$i]}"
  read -r sw sh <<<"$(vipsheader -f width "${PHOTOS[$i]}") $(vipsheader -f height "${PHOTOS[$i]}")"
  hs=$(awk -v a="$w" -v b="$sw" 'BEGIN { printf "%.6f", a / int((b + 1) / 2) }')
  vs=$(awk -v a="$h" -v b="$sh" 'BEGIN { printf "%.6f", a / int((b + 1) / 2) }')
  echo "${PHOTOS[$i]}[shrink=2] $WORK/vips$i.jpg[Q=80] $hs --vscale $vs --kernel lanczos3" >>"$WORK/jobs.txt"
done
cat >"$WORK/vips.sh" <<EOS
xargs -P 2 -L 1 sh -c 'vips resize \$0 \$1 \$2 \$3 \$4 \$5 \$6' <"$WORK/jobs.txt"
EOS
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --style basic --runs "$RUNS" --export-csv "$WORK/times.csv" \
  -n velliro-cli "$CLI --keep-order ${PHOTOS[*]} -o $WORK/velliro.pdf" \
  -n vips-2-processes "bash $WORK/vips.sh"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
awk -F, 'NR > 1 { printf "%s: wall median %.2f s, cpu %.2f s\n", $1, $4, $5 + $6 }' "$WORK/times.csv"
/usr/bin/time -v "$CLI" --keep-order "${PHOTOS[@]}" -o "$WORK/velliro.pdf" 2>&1 >/dev/null |
  grep "Maximum resident"
echo "outputs in $WORK"
