#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite under CTest with a
# private sound server, so that play-and-record tests go through real devices.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILVANO_BUILD:-$raiz/build}
bash "$raiz/scripts/construir.sh"

sonido=$(mktemp -d /tmp/quilvano-sonido.XXXXXX)
trap 'bash "$raiz/scripts/sonido.sh" detener "$sonido"; rm -rf "$sonido"' EXIT
PULSE_SERVER=$(bash "$raiz/scripts/sonido.sh" iniciar "$sonido")
export PULSE_SERVER
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Play-and-record tests go last and alone: a starved sound server drops samples, and a
# take that lost samples is rightly refused.
estado=0
ctest --output-on-failure -j "$(nproc)" -LE vivo "$@" || estado=$?
ctest --output-on-failure -L vivo "$@" || estado=$?
# The walkthroughs (what `quilvano --recorridos` runs) are among the test programs above,
# one CTest entry per part, so they are not run a second time here.
exit "$estado"
