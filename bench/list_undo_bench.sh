#!/usr/bin/env bash
# Undo of a 10,000-entry sort in the main window (offscreen). Builds
# bench/list_undo_uibench.cpp against the libraries of a UI build.
#   bench/list_undo_bench.sh [build dir]   (default: build; velliro_ui must be built there)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
OUT=$BUILD/list-undo-bench

mkdir -p "$OUT"
cat > "$OUT/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(ListUndoBench CXX)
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
find_package(TIFF REQUIRED)
add_executable(list_undo_uibench $ROOT/bench/list_undo_uibench.cpp)
target_include_directories(list_undo_uibench PRIVATE $ROOT/src)
target_link_libraries(list_undo_uibench PRIVATE $BUILD/src/libvelliro_ui.a $BUILD/src/libvelliro_core.a
  Qt6::Widgets Qt6::Svg PkgConfig::VIPS PkgConfig::LIBRAW PkgConfig::INIH JPEG::JPEG TIFF::TIFF
  pthread)
CMAKE
cmake -S "$OUT" -B "$OUT/b" >/dev/null
cmake --build "$OUT/b" -j2 >/dev/null

echo "== undo of a sort, main window offscreen (load average: $(cut -d' ' -f1-3 /proc/loadavg)) =="
QT_QPA_PLATFORM=offscreen "$OUT/b/list_undo_uibench" 10000 21
