#!/usr/bin/env bash
# Builds and runs the image list benchmark on a generated corpus.
#   bench/imagelist_bench.sh [build dir]   (default: build; velliro_core must be built there)
# The corpus goes to $BUILD/imagelist-corpus: 10,000 copies of a 640 x 480 JPEG and 24
# copies of a 6000 x 4000 (24-megapixel) JPEG of noise. vipsthumbnail on the first
# screen's 24 files is measured in the same run for comparison.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
CORPUS=$BUILD/imagelist-corpus
OUT=$BUILD/imagelist-bench

if [ ! -f "$CORPUS/many/img10000.jpg" ]; then
  mkdir -p "$CORPUS/many" "$CORPUS/large"
  vips gaussnoise "$CORPUS/n.v" 640 480 --mean 128 --sigma 30
  vips bandjoin "$CORPUS/n.v $CORPUS/n.v $CORPUS/n.v" "$CORPUS/c.v"
  vips cast "$CORPUS/c.v" "$CORPUS/small.jpg[Q=85]" uchar
  vips gaussnoise "$CORPUS/n.v" 6000 4000 --mean 128 --sigma 20
  vips bandjoin "$CORPUS/n.v $CORPUS/n.v $CORPUS/n.v" "$CORPUS/c.v"
  vips cast "$CORPUS/c.v" "$CORPUS/big.jpg[Q=90]" uchar
  rm -f "$CORPUS/n.v" "$CORPUS/c.v"
  python3 - "$CORPUS" <<'PY'
import shutil, sys
root = sys.argv[1]
for i in range(1, 10001):
    shutil.copyfile(f"{root}/small.jpg", f"{root}/many/img{i:05d}.jpg")
for i in range(1, 25):
    shutil.copyfile(f"{root}/big.jpg", f"{root}/large/photo{i:02d}.jpg")
PY
fi

mkdir -p "$OUT"
cat > "$OUT/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(ImageListBench CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_AUTOMOC ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(PkgConfig REQUIRED)
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips-cpp)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
file(GLOB LIST_SOURCES $ROOT/src/imagelist/*.cpp $ROOT/src/imagelist/*.h)
add_executable(imagelist_uibench $ROOT/bench/imagelist_uibench.cpp \${LIST_SOURCES})
target_include_directories(imagelist_uibench PRIVATE $ROOT/src)
target_link_libraries(imagelist_uibench PRIVATE $BUILD/src/libvelliro_core.a Qt6::Widgets
  PkgConfig::VIPS PkgConfig::LIBRAW PkgConfig::INIH JPEG::JPEG TIFF::TIFF pthread)
CMAKE
cmake -S "$OUT" -B "$OUT/b" >/dev/null
cmake --build "$OUT/b" -j2 >/dev/null

echo "== velliro image list (offscreen) =="
QT_QPA_PLATFORM=offscreen /usr/bin/time -v "$OUT/b/imagelist_uibench" "$CORPUS/many" "$CORPUS/large" \
  2> "$OUT/time.txt"
grep -E "Maximum resident|Elapsed" "$OUT/time.txt"

echo "== vipsthumbnail, the first screen's 24 large JPEGs in one process =="
FIRST=$(ls "$CORPUS"/large/*.jpg | head -24 | tr '\n' ' ')
hyperfine --warmup 1 --runs 5 "vipsthumbnail --size 80x100 -o $OUT/tn_%s.jpg $FIRST"
