#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks that every file a desktop needs is
# there and that the installed programs work from it. Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
work=$(mktemp -d)
first=""
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null || true
  rm -rf "$prefix" "$work"
}
trap cleanup EXIT
fail() { echo "check_install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
id=app.velliro.Velliro
expected=(
  bin/velliro bin/velliro-cli
  share/velliro/Languages/Lug.idx
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/velliro.1.gz share/man/man1/velliro-cli.1.gz
  share/bash-completion/completions/velliro-cli
  share/doc/velliro/copyright share/doc/velliro/changelog.gz
  share/velliro/help/velliro-help.css
)
for language in English Chinese German French; do
  expected+=(share/velliro/Languages/$language.isl share/velliro/Languages/$language.bmp)
done
for code in en zh de fr; do expected+=(share/velliro/help/$code/index.html); done
for size in 16 22 24 32 48 64 128 256; do expected+=(share/icons/hicolor/${size}x$size/apps/$id.png); done
for f in "${expected[@]}"; do
  [ -s "$prefix/$f" ] || fail "missing or empty: $f"
done
# Width and height from the PNG header.
for size in 16 22 24 32 48 64 128 256; do
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png")
  [ $(((w1 << 24) + (w2 << 16) + (w3 << 8) + w4)) = "$size" ] && [ $(((h1 << 24) + (h2 << 16) + (h3 << 8) + h4)) = "$size" ] ||
    fail "the ${size}x$size icon is not $size pixels square"
done
[ -x "$prefix/bin/velliro" ] && [ -x "$prefix/bin/velliro-cli" ] || fail "programs not executable"

# The installed desktop files validate; hints are fine, warnings and errors are not.
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || fail "$out"
  ! grep -qE "error:|warning:" <<<"$out" || fail "$out"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
    fail "metainfo does not validate"
fi
# Manual pages render without warnings.
command -v groff >/dev/null && for page in velliro velliro-cli; do
  warnings=$(zcat "$prefix/share/man/man1/$page.1.gz" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done
bash -n "$prefix/share/bash-completion/completions/velliro-cli" || fail "completion script"

# The window program finds its languages and manual in the prefix.
help=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/velliro" --help)
grep -qx "Languages: $prefix/share/velliro/Languages" <<<"$help" || fail "languages not found: $help"
grep -qx "Manual: $prefix/share/velliro/help/en/index.html" <<<"$help" || fail "manual not found: $help"

# velliro-cli converts a picture, to a file and through a pipe; a failure writes nothing.
cli="$prefix/bin/velliro-cli"
picture="$prefix/share/icons/hicolor/64x64/apps/$id.png"
"$cli" -q "$picture" -o "$work/file.pdf" || fail "velliro-cli could not convert"
qpdf --check "$work/file.pdf" >/dev/null || fail "file.pdf does not check"
"$cli" -q "$picture" "$picture" -o - | cat > "$work/piped.pdf"
qpdf --check "$work/piped.pdf" >/dev/null || fail "the piped PDF does not check"
[ "$(qpdf --show-npages "$work/piped.pdf")" = 2 ] || fail "the piped PDF lacks pages"
printf 'not a picture' > "$work/broken.png"
set +e
"$cli" -q --strict --keep-order "$picture" "$work/broken.png" -o - | wc -c > "$work/bytes"
status=${PIPESTATUS[0]}
set -e
[ "$status" = 1 ] || fail "a failing run ended with $status"
[ "$(cat "$work/bytes")" = 0 ] || fail "a failing run wrote $(cat "$work/bytes") bytes"
"$cli" --list-formats | grep -q "^Camera raw " || fail "--list-formats"

# Two starts of the installed program: the second hands its picture to the first and ends.
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
"$prefix/bin/velliro" "$picture" >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/QUORVAN_Velliro.socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/QUORVAN_Velliro.socket" ] || fail "the first start does not listen"
timeout 30 "$prefix/bin/velliro" "$picture" >/dev/null 2>&1 || fail "the second start did not hand over"
kill -0 "$first" || fail "the first start ended"
echo "check_install: ${#expected[@]} files, validators, velliro-cli and a second start are fine"
