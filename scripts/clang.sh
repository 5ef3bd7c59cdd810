#!/usr/bin/env bash
# Builds the whole tree with clang in a folder of its own, to keep the code free of what
# only g++ accepts. The normal build does not need clang; this script installs it (Debian)
# when it is missing.
#   bash scripts/clang.sh               # configures and builds /tmp/clang-build
#   QUILVANO_FUZZ=ON bash scripts/clang.sh /tmp/fuzz-build   # also the fuzz targets (fuzz/)
#   QUILVANO_SANITIZAR=ON bash scripts/clang.sh /tmp/asan-build   # under ASan and UBSan
#   QUILVANO_COMPILADOR=g++ QUILVANO_SANITIZAR=ON bash scripts/clang.sh /tmp/asan-gcc   # the same with g++
# Arguments after the folder name the targets to build (default: everything).
# A sanitized build is tested with scripts/sanitizado.sh.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-/tmp/clang-build}
shift || true
sanitizar=${QUILVANO_SANITIZAR:-OFF}
compilador=${QUILVANO_COMPILADOR:-clang++}
if ! command -v "$compilador" >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get install -y clang libclang-rt-14-dev
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$compilador" -DQUILVANO_FUZZ="${QUILVANO_FUZZ:-OFF}" \
    -DQUILVANO_SANITIZAR="$sanitizar"
fi
objetivos=()
[ $# -gt 0 ] && objetivos=(--target "$@")
cmake --build "$build" -j "${QUILVANO_TRABAJOS:-4}" "${objetivos[@]}"
