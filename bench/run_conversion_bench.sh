#!/usr/bin/env bash
# Times velliro-cli side by side with ImageMagick, libtiff's tiffcp and img2pdf on the
# corpus of corpus.sh, all in one run: wall time (hyperfine median), CPU time (user +
# system, hyperfine mean), peak memory (/usr/bin/time -v) and output size.
#
# Usage: run_conversion_bench.sh [BUILD_DIR] [CACHE_DIR]
#   RUNS=3       hyperfine runs of each quick command
#   SLOW_RUNS=1  runs of each ImageMagick command
#   IM_SCAN=1    also convert the 100-page scan with ImageMagick (slow; needs gigabytes)
# Prints a Markdown table per case and the goals; keeps the outputs in a folder it names.
set -euo pipefail
export LC_ALL=C

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$(cd "${1:-$HERE/../build}" && pwd)"
CLI="$BUILD/src/velliro-cli"
CORPUS="$(bash "$HERE/corpus.sh" ${2:+"$2"})"
RUNS="${RUNS:-3}"
SLOW_RUNS="${SLOW_RUNS:-1}"
IM_SCAN="${IM_SCAN:-0}"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/velliro-bench-XXXXXX")"
ROWS="$WORK/rows.tsv"
LOAD_START="$(cut -d" " -f1 /proc/loadavg)"

[ -x "$CLI" ] || { echo "no velliro-cli at $CLI: build it first" >&2; exit 1; }
# The real ImageMagick binary, whatever wrapper may stand first on PATH.
IM="$(command -v convert-im6.q16 || command -v convert)"

# Debian's policy caps ImageMagick at 256 MiB and 128 megapixels and forbids the PDF coder
# name. Our own policy lifts the caps; a global "none" cannot be lifted by a user policy, so
# ImageMagick writes through its PDF/A coder, the same writer plus an XMP packet.
mkdir -p "$WORK/magick"
cat >"$WORK/magick/policy.xml" <<'EOF'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="16GiB"/>
  <policy domain="resource" name="area" value="4GP"/>
  <policy domain="resource" name="disk" value="32GiB"/>
  <policy domain="resource" name="width" value="64KP"/>
  <policy domain="resource" name="height" value="64KP"/>
</policymap>
EOF
export MAGICK_CONFIGURE_PATH="$WORK/magick"

mapfile -t PHOTOS < <(find "$CORPUS/photos" -name '*.jpg' | sort)
mapfile -t ICONS < <(find "$CORPUS/icons" -name '*.png' | sort)
SCAN="$CORPUS/scan/scan-100.tif"

# Reading the corpus once puts it in the page cache for every tool alike.
cat "${PHOTOS[@]}" "${ICONS[@]}" "$SCAN" >/dev/null

# A command goes into a script of its own so that hyperfine and time run the same thing.
script_for() { # name command...
  local file="$WORK/$1.sh"
  shift
  { printf 'exec'; printf ' %q' "$@"; printf '\n'; } >"$file"
  echo "$file"
}

# Image sizes in a PDF, in order, as WxH.
pdf_image_sizes() {
  pdfimages -list "$1" | awk 'NR > 2 { print $4 "x" $5 }'
}

measure() { # case tool runs output command...
  local case_name="$1" tool="$2" runs="$3" output="$4"
  shift 4
  local name="${case_name}-${tool}"
  local script
  script="$(script_for "$name" "$@")"
  echo "bench: $case_name / $tool ($runs runs)" >&2
  hyperfine --style none --runs "$runs" --export-csv "$WORK/$name.csv" -n "$name" \
    "bash $script" >/dev/null
  /usr/bin/time -v -o "$WORK/$name.time" bash "$script" >/dev/null
  local median cpu peak size
  median="$(awk -F, 'NR == 2 { printf "%.2f", $4 }' "$WORK/$name.csv")"
  cpu="$(awk -F, 'NR == 2 { printf "%.2f", $5 + $6 }' "$WORK/$name.csv")"
  peak="$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$WORK/$name.time")"
  size="$(stat -c %s "$output" | awk '{ printf "%.1f", $1 / 1048576 }')"
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$case_name" "$tool" "$median" "$cpu" "$peak" "$size" >>"$ROWS"
}

# ImageMagick resizing every picture to the pixel size velliro-cli gave it.
im_resized() { # velliro.pdf flatten(0/1) files... -> arguments for convert
  local pdf="$1" flatten="$2"
  shift 2
  local sizes
  mapfile -t sizes < <(pdf_image_sizes "$pdf")
  [ "${#sizes[@]}" -eq "$#" ] || { echo "bench: $pdf has ${#sizes[@]} images for $# files" >&2; exit 1; }
  local i=0
  for f in "$@"; do
    if [ "$flatten" = 1 ]; then
      IM_ARGS+=( "(" "$f" -background white -alpha remove -alpha off -resize "${sizes[$i]}!" ")" )
    else
      IM_ARGS+=( "(" "$f" -resize "${sizes[$i]}!" ")" )
    fi
    i=$((i + 1))
  done
}

# Photos to A4 with the default settings.
"$CLI" --keep-order "${PHOTOS[@]}" -o "$WORK/photos-velliro.pdf"
measure photos velliro "$RUNS" "$WORK/photos-velliro.pdf" \
  "$CLI" --keep-order "${PHOTOS[@]}" -o "$WORK/photos-velliro.pdf"
IM_ARGS=()
im_resized "$WORK/photos-velliro.pdf" 0 "${PHOTOS[@]}"
measure photos imagemagick "$SLOW_RUNS" "$WORK/photos-im.pdf" \
  "$IM" "${IM_ARGS[@]}" -quality 80 -compress jpeg "PDFA:$WORK/photos-im.pdf"
measure photos img2pdf "$RUNS" "$WORK/photos-img2pdf.pdf" \
  img2pdf --pagesize A4 "${PHOTOS[@]}" -o "$WORK/photos-img2pdf.pdf"
# Memory must not grow with the list: the first half of the photos alone.
measure photos-first-half velliro 1 "$WORK/photos-half-velliro.pdf" \
  "$CLI" --keep-order "${PHOTOS[@]:0:$(( ${#PHOTOS[@]} / 2 ))}" -o "$WORK/photos-half-velliro.pdf"

# The 100-page scan to A4 in G4, all pixels kept and a fifth of the surplus kept.
measure scan-q100 velliro "$RUNS" "$WORK/scan-q100-velliro.pdf" \
  "$CLI" "$SCAN" --compression g4 --quality 100 -o "$WORK/scan-q100-velliro.pdf"
measure scan-q20 velliro "$RUNS" "$WORK/scan-q20-velliro.pdf" \
  "$CLI" "$SCAN" --compression g4 --quality 20 -o "$WORK/scan-q20-velliro.pdf"
measure scan tiffcp "$RUNS" "$WORK/scan-tiffcp.tif" tiffcp -c g4 "$SCAN" "$WORK/scan-tiffcp.tif"
if [ "$IM_SCAN" = 1 ]; then
  measure scan-q100 imagemagick "$SLOW_RUNS" "$WORK/scan-im.pdf" \
    "$IM" "$SCAN" -compress Group4 "PDFA:$WORK/scan-im.pdf"
fi

# 200 icons with alpha, 4 x 4 per page (ImageMagick: one per page, flattened onto white).
"$CLI" --keep-order "${ICONS[@]}" --tiling 4x4 -o "$WORK/icons-velliro.pdf"
measure icons velliro "$RUNS" "$WORK/icons-velliro.pdf" \
  "$CLI" --keep-order "${ICONS[@]}" --tiling 4x4 -o "$WORK/icons-velliro.pdf"
IM_ARGS=()
im_resized "$WORK/icons-velliro.pdf" 1 "${ICONS[@]}"
measure icons imagemagick "$SLOW_RUNS" "$WORK/icons-im.pdf" \
  "$IM" "${IM_ARGS[@]}" -quality 80 -compress jpeg "PDFA:$WORK/icons-im.pdf"

# The report: one table, ratios against velliro-cli's median of the same case.
value() { awk -F'\t' -v c="$1" -v t="$2" -v k="$3" '$1 == c && $2 == t { print $k }' "$ROWS"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f", a / b }'; }

echo
echo "| case | tool | wall median (s) | CPU (s) | peak memory (MB) | output (MB) | wall / velliro-cli | CPU / velliro-cli |"
echo "|---|---|---:|---:|---:|---:|---:|---:|"
while IFS=$'\t' read -r c t median cpu peak size; do
  base_case="$c"
  [ "$c" = scan ] && base_case=scan-q100
  echo "| $c | $t | $median | $cpu | $peak | $size | $(ratio "$median" "$(value "$base_case" velliro 3)") |" \
    "$(ratio "$cpu" "$(value "$base_case" velliro 4)") |"
done <"$ROWS"

echo
both() { # case-a tool-a case-b tool-b
  echo "wall $(ratio "$(value "$1" "$2" 3)" "$(value "$3" "$4" 3)"), CPU $(ratio "$(value "$1" "$2" 4)" "$(value "$3" "$4" 4)")"
}
echo "Goals (load average at the start $LOAD_START, at the end $(cut -d' ' -f1 /proc/loadavg)):"
echo "- photos, ImageMagick / velliro-cli: $(both photos imagemagick photos velliro) (goal >= 7)"
echo "- scan q100, velliro-cli / tiffcp: $(both scan-q100 velliro scan tiffcp) (goal <= 1.5)"
echo "- scan q20, velliro-cli / tiffcp: $(both scan-q20 velliro scan tiffcp) (goal < 1)"
echo "- icons, ImageMagick / velliro-cli: $(both icons imagemagick icons velliro) (goal >= 4)"
echo "- velliro-cli peak memory (MB): photos $(value photos velliro 5), first half $(value photos-first-half velliro 5), scan q100 $(value scan-q100 velliro 5), q20 $(value scan-q20 velliro 5), icons $(value icons velliro 5) (goal < 300, flat)"
echo
echo "Outputs and raw figures: $WORK"
