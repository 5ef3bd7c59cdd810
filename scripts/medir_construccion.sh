#!/usr/bin/env bash
# Measures a cold build: a fresh build folder, no compiler cache. Prints the wall time,
# the CPU time of every step added up, the link steps' share and the ten dearest sources.
# Usage: scripts/medir_construccion.sh [target]   (default: the whole tree)
# QUILVANO_TIPO chooses the build type (default: the tree's own default).
# Prefix with `taskset -c 0,1` to measure on two cores.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/dependencias.sh" >&2
objetivo=${1:-all}
carpeta=$(mktemp -d /tmp/quilvano-medida.XXXXXX)
registro=$carpeta/pasos.txt
: >"$registro"
export CCACHE_DISABLE=1
tipo=()
[ -n "${QUILVANO_TIPO:-}" ] && tipo=(-DCMAKE_BUILD_TYPE="$QUILVANO_TIPO")
cmake -S "$raiz" -B "$carpeta" -G Ninja "${tipo[@]}" \
  -DQUILVANO_LANZADOR="$raiz/scripts/medir_paso.sh;$registro" >/dev/null
nucleos=$(nproc)
inicio=$(date +%s.%N)
cmake --build "$carpeta" --target "$objetivo" -j "$nucleos" >"$carpeta/construccion.log"
fin=$(date +%s.%N)
# Everything ninja ran (moc, rcc, compiler, linker), as children of this shell.
times >"$carpeta/tiempos.txt"
hijos=$(sed -n 2p "$carpeta/tiempos.txt")
cpu_total=$(awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); t += p[1] * 60 + p[2] } printf "%.0f", t }' <<<"$hijos")
awk -v pared="$(awk -v a="$inicio" -v b="$fin" 'BEGIN { print b - a }')" -v total="$cpu_total" -v nucleos="$nucleos" '
  { cpu[$2] += $1; suma += $1; n++
    if ($2 ~ /\.o$/) { comp += $1; nc++ } else { enl += $1; ne++ } }
  END {
    printf "núcleos %d · pared %.0f s (%.1f min)\n", nucleos, pared, pared / 60
    printf "CPU total %d s (%.2f h) · compilar %.0f s en %d fuentes · enlazar %.0f s en %d pasos\n",
           total, total / 3600, comp, nc, enl, ne
    printf "media por fuente %.1f s\n", nc ? comp / nc : 0
  }' "$registro"
echo "las diez fuentes más caras (s de CPU):"
grep '\.o$' "$registro" | sort -rn | head -10 | sed "s|$carpeta/||"
echo "registro: $registro"
