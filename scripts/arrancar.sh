#!/usr/bin/env bash
# Builds the program (not its tests) and starts it; arguments go to the program.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/construir.sh" quilvano >&2
exec "${QUILVANO_BUILD:-$raiz/build}/quilvano" "$@"
