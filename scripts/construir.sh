#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $QUILVANO_BUILD).
# Arguments name the targets to build (default: everything).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILVANO_BUILD:-$raiz/build}
bash "$raiz/scripts/dependencias.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$raiz" -B "$build" -G Ninja
fi
objetivos=()
[ $# -gt 0 ] && objetivos=(--target "$@")
cmake --build "$build" -j "$(nproc)" "${objetivos[@]}"
