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
