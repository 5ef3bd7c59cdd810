#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $QUILVANO_BUILD).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILVANO_BUILD:-$raiz/build}
bash "$raiz/scripts/dependencias.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)"
