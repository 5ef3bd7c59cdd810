#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite under CTest with a
# private sound server, so that play-and-record tests go through real devices.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILVANO_BUILD:-$raiz/build}
bash "$raiz/scripts/construir.sh"

seco=$(mktemp -d /tmp/quilvano-sonido.XXXXXX)
sonido=$(mktemp -d /tmp/quilvano-sonido.XXXXXX)
trap 'for d in "$seco" "$sonido"; do bash "$raiz/scripts/sonido.sh" detener "$d"; rm -rf "$d"; done' EXIT
export QT_QPA_PLATFORM=offscreen
cd "$build"
estado=0
# Every test but the play-and-record ones, over all cores, beside a server with only its
# dry loop: the rooms would keep a core busy that the tests need.
PULSE_SERVER=$(bash "$raiz/scripts/sonido.sh" iniciar "$seco" seco)
export PULSE_SERVER
ctest --output-on-failure -j "$(nproc)" -LE vivo "$@" || estado=$?
bash "$raiz/scripts/sonido.sh" detener "$seco"
# Play-and-record tests go last and alone, with the rooms: a starved sound server drops
# samples, and a take that lost samples is rightly refused.
PULSE_SERVER=$(bash "$raiz/scripts/sonido.sh" iniciar "$sonido")
export PULSE_SERVER
ctest --output-on-failure -L vivo "$@" || estado=$?
# The walkthroughs (what `quilvano --recorridos` runs) are among the test programs above,
# one CTest entry per part, so they are not run a second time here.
exit "$estado"
