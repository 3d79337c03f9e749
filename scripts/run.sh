#!/usr/bin/env bash
# The main job: until the desktop program exists, convert the sample pictures.
set -euo pipefail
BUILD="${1:-build}"
echo "The converter arrives with the conversion run; for now 'make test' checks the PDF writer."
