#!/usr/bin/env bash
# Builds the conversion benchmark's corpus from Debian packages, and installs the tools
# the benchmark compares against. Nothing is installed system-wide except those tools:
# the picture packages are only downloaded and unpacked into the cache.
#
#   photos/  24 photographs of 8 to 24 megapixels (JPEG) from wallpaper packages
#   scan/    scan-100.tif: 100 pages of man pages at 300 dpi, bilevel, CCITT G4
#   icons/   200 icons of 256 x 256 pixels, PNG with alpha, from an icon theme
#
# Usage: corpus.sh [CACHE_DIR]   (default: $VELLIRO_BENCH_CACHE or ~/.cache/velliro-bench)
# Prints the corpus folder. Does nothing that is already done.
set -euo pipefail

CACHE="${1:-${VELLIRO_BENCH_CACHE:-$HOME/.cache/velliro-bench}}"
mkdir -p "$CACHE"
CACHE="$(cd "$CACHE" && pwd)"
DEBS="$CACHE/debs"
ROOT="$CACHE/unpacked"
CORPUS="$CACHE/corpus"

TOOLS=(imagemagick img2pdf ghostscript hyperfine time libtiff-tools poppler-utils groff-base
       libvips-tools)
PHOTO_PACKAGES=(lomiri-wallpapers-16.04 lomiri-wallpapers-20.04 ukui-wallpapers mate-backgrounds
                plasma-workspace-wallpapers)
ICON_PACKAGE=oxygen-icon-theme
MAN_PACKAGES=(bash dash)

log() { echo "corpus: $*" >&2; }

install_tools() {
  local missing=()
  for p in "${TOOLS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  log "installing ${missing[*]}"
  $sudo apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# apt-get download + dpkg -x into the cache, once per package.
unpack() { # package...
  mkdir -p "$DEBS" "$ROOT"
  for p in "$@"; do
    [ -f "$ROOT/.$p" ] && continue
    log "unpacking $p"
    # apt warns when its sandbox user cannot write the cache; that is harmless here.
    (cd "$DEBS" && apt-get download -qq "$p" 2>&1 >/dev/null | grep -v unsandboxed >&2 || true)
    dpkg -x "$(ls -t "$DEBS/${p}"_*.deb | head -n 1)" "$ROOT"
    touch "$ROOT/.$p"
  done
}

megapixels() { # file -> integer megapixels x 10
  local w h
  w="$(vipsheader -f width "$1" 2>/dev/null)" || return 1
  h="$(vipsheader -f height "$1" 2>/dev/null)" || return 1
  echo $(( w * h / 100000 ))
}

make_photos() {
  [ -f "$CORPUS/photos/.complete" ] && return
  unpack "${PHOTO_PACKAGES[@]}"
  rm -rf "$CORPUS/photos" && mkdir -p "$CORPUS/photos"
  # JPEGs of 8 to 24 megapixels (7.9 counts: one photograph is 3264 x 2448), the first 24
  # by name.
  local n=0
  while IFS= read -r f; do
    [ -s "$f" ] || continue
    local mp
    mp="$(megapixels "$f")" || continue
    [ "$mp" -ge 79 ] && [ "$mp" -le 240 ] || continue
    local name
    name="$(echo "${f#"$ROOT"/usr/share/}" | tr '/' '_')"
    ln -sf "$f" "$CORPUS/photos/$name"
    n=$((n + 1))
    [ "$n" -eq 24 ] && break
  done < <(find "$ROOT/usr/share/backgrounds" "$ROOT/usr/share/wallpapers" -type f \
             \( -iname '*.jpg' -o -iname '*.jpeg' \) 2>/dev/null | LC_ALL=C sort)
  [ "$n" -ge 20 ] || { log "only $n photographs found"; exit 1; }
  touch "$CORPUS/photos/.complete"
}

make_scan() {
  [ -f "$CORPUS/scan/scan-100.tif" ] && return
  unpack "${MAN_PACKAGES[@]}"
  mkdir -p "$CORPUS/scan"
  local work
  work="$(mktemp -d)"
  log "rendering man pages at 300 dpi"
  for page in bash dash; do
    zcat "$ROOT/usr/share/man/man1/$page.1.gz" >"$work/$page.1"
  done
  groff -man -Tps -dpaper=a4 -P-pa4 "$work/bash.1" "$work/dash.1" >"$work/pages.ps" 2>/dev/null
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=tiffg4 -r300 -sPAPERSIZE=a4 -dFIXEDMEDIA \
    -dFirstPage=1 -dLastPage=100 -sOutputFile="$CORPUS/scan/scan-100.tif" "$work/pages.ps"
  rm -rf "$work"
}

make_icons() {
  [ -f "$CORPUS/icons/.complete" ] && return
  unpack "$ICON_PACKAGE"
  rm -rf "$CORPUS/icons" && mkdir -p "$CORPUS/icons"
  local n=0
  while IFS= read -r f; do
    [ "$(vipsheader -f bands "$f" 2>/dev/null)" = "4" ] || continue
    ln -sf "$f" "$CORPUS/icons/$(printf '%03d' "$n")-$(basename "$f")"
    n=$((n + 1))
    [ "$n" -eq 200 ] && break
  done < <(find "$ROOT/usr/share/icons/oxygen" -path '*256x256*' -name '*.png' -type f | LC_ALL=C sort)
  [ "$n" -eq 200 ] || { log "only $n icons with alpha found"; exit 1; }
  touch "$CORPUS/icons/.complete"
}

install_tools
make_photos
make_scan
make_icons
echo "$CORPUS"
