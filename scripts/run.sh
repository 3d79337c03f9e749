#!/usr/bin/env bash
# The main job of `make run`: convert the sample pictures into one PDF with the default
# settings and print where it is.
# Usage: run.sh [BUILD_DIR]
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD="$(cd "${1:-build}" && pwd)"
SAMPLES="$BUILD/samples"
CLI="$BUILD/src/velliro-cli"

make_samples() {
  bash "$HERE/make_samples.sh" "$SAMPLES"
}

convert_samples() {
  local out="$SAMPLES/velliro-samples.pdf"
  "$CLI" "$SAMPLES" -o "$out"
  echo "$out"
}

make_samples
convert_samples

# Then the desktop program, when there is a screen to show it on.
start_window() {
  local app="$BUILD/src/velliro"
  if [ ! -x "$app" ]; then
    echo "The desktop program was not built (it needs Qt 6: qt6-base-dev, qt6-svg-dev)."
  elif [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "Starting the desktop program: $app"
    "$app"
  else
    echo "No display here, so the window was not started. On a desktop, run: $app"
  fi
}

start_window
