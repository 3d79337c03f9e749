#!/usr/bin/env bash
# The desktop program's start-up, memory at rest and user-interface stalls while it
# converts. Builds bench/ui_uibench.cpp against the libraries of a UI build.
#   bench/ui_bench.sh [build dir]   (default: build; a configured build with the desktop program)
# Runs on a real X server (xvfb-run) when there is one to start, else offscreen.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=$BUILD/ui-bench
CORPUS=$BUILD/ui-bench-corpus

mkdir -p "$OUT"
cmake --build "$BUILD" -j2 --target ui_uibench >/dev/null
BENCH=$BUILD/bench/ui_uibench

# Twelve 12-megapixel photographs' worth of noise: heavy enough to keep the run busy.
if [ ! -f "$CORPUS/photo12.jpg" ]; then
  mkdir -p "$CORPUS"
  vips gaussnoise "$CORPUS/n.v" 4000 3000 --mean 128 --sigma 30
  vips bandjoin "$CORPUS/n.v $CORPUS/n.v $CORPUS/n.v" "$CORPUS/c.v"
  vips cast "$CORPUS/c.v" "$CORPUS/photo01.jpg[Q=90]" uchar
  rm -f "$CORPUS/n.v" "$CORPUS/c.v"
  for i in $(seq -w 2 12); do cp "$CORPUS/photo01.jpg" "$CORPUS/photo$i.jpg"; done
fi

RUN=()
if command -v xvfb-run >/dev/null && [ -z "${DISPLAY:-}" ]; then
  RUN=(xvfb-run -a -s "-screen 0 1280x1024x24")
  echo "display: Xvfb"
elif [ -n "${DISPLAY:-}" ]; then
  echo "display: $DISPLAY"
else
  export QT_QPA_PLATFORM=offscreen
  echo "display: offscreen"
fi

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

echo "== start to first paint, ms from main() (11 runs each; median) =="
for mode in startup bare; do
  for _ in $(seq 11); do "${RUN[@]}" "$BENCH" "$mode" | awk '/painted_ms/ {print $2}'; done \
    | median | sed "s/^/$mode painted_ms /"
done
echo "== memory at rest, 0.5 s after the first paint (kB) =="
for mode in startup bare; do
  "${RUN[@]}" "$BENCH" "$mode" | awk -v m="$mode" '/rest_rss_kb/ {print m, "rest_rss_kb", $2}'
done

echo "== whole process, start to first paint and exit =="
if [ ${#RUN[@]} -gt 0 ]; then
  # One X server for all runs, so hyperfine times the program and not Xvfb's start.
  Xvfb :97 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  XPID=$!
  sleep 1
  DISPLAY=:97 hyperfine -N -w 3 -r 20 "$BENCH startup-quit" "$BENCH bare-quit" \
    --export-markdown "$OUT/startup.md" | grep -E "Time|±|faster|startup|bare" || true
  kill "$XPID"
else
  hyperfine -N -w 3 -r 20 "$BENCH startup-quit" "$BENCH bare-quit" \
    --export-markdown "$OUT/startup.md" | grep -E "Time|±|faster|startup|bare" || true
fi

echo "== converting $(ls "$CORPUS"/*.jpg | wc -l) photos of 12 MP to A4 while a 5 ms timer ticks (5 runs) =="
for _ in 1 2 3 4 5; do "${RUN[@]}" "$BENCH" convert "$CORPUS" "$OUT/out.pdf"; done | tee "$OUT/convert.txt"
for phase in idle converting; do
  awk -v p="$phase" '$1 == p {print $3}' "$OUT/convert.txt" | median | sed "s/^/median $phase longest_gap_ms /"
done
awk '$1 == "pictures" {print $4}' "$OUT/convert.txt" | median | sed 's/^/median run_ms /'
