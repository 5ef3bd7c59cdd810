#!/usr/bin/env bash
# Builds the whole tree with clang in a folder of its own, to keep the code free of what
# only g++ accepts. The normal build does not need clang (Debian: apt-get install clang).
#   bash scripts/clang.sh               # configures and builds /tmp/clang-build
#   QUILVANO_FUZZ=ON bash scripts/clang.sh /tmp/fuzz-build   # also the fuzz targets (fuzz/)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-/tmp/clang-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DQUILVANO_FUZZ="${QUILVANO_FUZZ:-OFF}"
fi
cmake --build "$build" -j "${QUILVANO_TRABAJOS:-4}"
