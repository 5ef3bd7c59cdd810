#!/usr/bin/env bash
# The layout check over its whole matrix: every state in every language, both themes and
# both sizes, the fixed windows too. The suite runs a part of it; this runs all of it,
# several batches at a time, and prints each failing batch's complaints.
# Usage: scripts/revision_entera.sh [regex of batch names]
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILVANO_BUILD:-$raiz/build}
bash "$raiz/scripts/construir.sh"
# The area's test program runs the test its QUILVANO_PRUEBA names.
export QT_QPA_PLATFORM=offscreen QUILVANO_REVISION_ENTERA=1 QUILVANO_PRUEBA=tst_revision_textos
programa="$build/tests/pruebas_revision"
salida=$(mktemp -d /tmp/quilvano-revision.XXXXXX)
filtro=${1:-.}
# Each batch runs two states at a time.
"$programa" -datatags tanda | sed -n 's/^PruebaRevisionDeTextos tanda //p' | grep -E -- "$filtro" >"$salida/tandas"
echo "$(wc -l <"$salida/tandas") tandas; registros en $salida"
xargs -a "$salida/tandas" -P "$(( ($(nproc) + 1) / 2 ))" -I{} \
  sh -c '"$0" "tanda:$1" >"$2/$1.txt" 2>&1 || echo "$1" >>"$2/fallidas"' "$programa" {} "$salida"
if [ -s "$salida/fallidas" ]; then
  while read -r t; do
    echo "== $t"
    grep -vE '^(PASS|QDEBUG|Totals|\*\*\*|Config)' "$salida/$t.txt" | grep -vE 'pendiente \(' || true
  done <"$salida/fallidas"
  echo "$(wc -l <"$salida/fallidas") tandas fallaron"
  exit 1
fi
echo "todas pasaron"
