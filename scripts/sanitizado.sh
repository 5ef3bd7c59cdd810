#!/usr/bin/env bash
# Runs the whole test suite in a build made with QUILVANO_SANITIZAR=ON (scripts/clang.sh,
# with clang or g++):
# the other tests first, then the play-and-record ones alone with a private sound server.
#   QUILVANO_SANITIZAR=ON bash scripts/clang.sh /tmp/asan-build
#   bash scripts/sanitizado.sh /tmp/asan-build [ctest arguments]
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-/tmp/asan-build}
shift || true
# Qt keeps some allocations until the process ends by design, so leaks are not reported;
# any other finding ends the test program with an error.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
# The rooms of the sound server are this build's own program.
export QUILVANO_BUILD=$build
sonido=$(mktemp -d /tmp/quilvano-sonido.XXXXXX)
trap 'bash "$raiz/scripts/sonido.sh" detener "$sonido"; rm -rf "$sonido" || true' EXIT
PULSE_SERVER=$(bash "$raiz/scripts/sonido.sh" iniciar "$sonido")
export PULSE_SERVER
cd "$build"
estado=0
ctest --output-on-failure -j "${QUILVANO_TRABAJOS:-3}" -LE vivo "$@" || estado=$?
ctest --output-on-failure -L vivo "$@" || estado=$?
exit "$estado"
