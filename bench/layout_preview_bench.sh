#!/usr/bin/env bash
# The page layout preview: opening with a 4 x 4 page of 24-megapixel JPEGs and redrawing
# after a setting changed, against vipsthumbnail reducing the same 16 files to 500 pixels.
#   bench/layout_preview_bench.sh [build dir]   (default: build; velliro_ui must be built)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=$BUILD/layout-preview-bench
CORPUS=$BUILD/layout-preview-corpus

mkdir -p "$OUT"
cat > "$OUT/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(LayoutPreviewBench CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_AUTOMOC ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips-cpp)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
find_package(JPEG REQUIRED)
add_executable(layout_preview_uibench $ROOT/bench/layout_preview_uibench.cpp)
target_include_directories(layout_preview_uibench PRIVATE $ROOT/src)
target_link_libraries(layout_preview_uibench PRIVATE $BUILD/src/libvelliro_ui.a
  $BUILD/src/libvelliro_core.a Qt6::Widgets Qt6::Svg PkgConfig::VIPS PkgConfig::LIBRAW
  PkgConfig::INIH JPEG::JPEG pthread)
CMAKE
cmake -S "$OUT" -B "$OUT/b" >/dev/null
cmake --build "$OUT/b" -j2 >/dev/null
BENCH=$OUT/b/layout_preview_uibench

# Sixteen 24-megapixel (6000 x 4000) photographs' worth of smoothed noise.
if [ ! -f "$CORPUS/photo16.jpg" ]; then
  mkdir -p "$CORPUS"
  vips gaussnoise "$CORPUS/n.v" 6000 4000 --mean 128 --sigma 40
  vips gaussblur "$CORPUS/n.v" "$CORPUS/b.v" 1.5
  vips bandjoin "$CORPUS/b.v $CORPUS/b.v $CORPUS/b.v" "$CORPUS/c.v"
  vips cast "$CORPUS/c.v" "$CORPUS/photo01.jpg[Q=90]" uchar
  rm -f "$CORPUS/n.v" "$CORPUS/b.v" "$CORPUS/c.v"
  for i in $(seq -w 2 16); do cp "$CORPUS/photo01.jpg" "$CORPUS/photo$i.jpg"; done
fi
ls -l "$CORPUS/photo01.jpg"
export QT_QPA_PLATFORM=offscreen

echo "== layout preview (ms) =="
"$BENCH" "$CORPUS" 5 21

echo "== vipsthumbnail of the same 16 files to 500 pixels, one process (5 runs) =="
for run in 1 2 3 4 5; do
  rm -rf "$OUT/thumbs" && mkdir -p "$OUT/thumbs"
  /usr/bin/time -f "wall %e s  cpu %U + %S s" \
    vipsthumbnail "$CORPUS"/photo*.jpg --size 500 -o "$OUT/thumbs/%s.jpg"
done
