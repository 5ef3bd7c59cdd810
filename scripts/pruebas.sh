#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite under CTest with
# private sound servers, so that play-and-record tests go through real devices.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILVANO_BUILD:-$raiz/build}
# A lane of sound for every two cores, up to four (see below).
cuantos=${QUILVANO_CARRILES_DE_SONIDO:-$(( $(nproc) / 2 ))}
[ "$cuantos" -lt 1 ] && cuantos=1
[ "$cuantos" -gt 4 ] && cuantos=4

seco=$(mktemp -d /tmp/quilvano-sonido.XXXXXX)
carriles=$(mktemp -d /tmp/quilvano-sonido.XXXXXX)
detener_carriles() {
  for d in "$carriles"/carril* "$carriles"/ido-*; do
    [ -d "$d" ] && bash "$raiz/scripts/sonido.sh" detener "$d"
  done
  return 0
}
detener() {
  bash "$raiz/scripts/sonido.sh" detener "$seco"
  detener_carriles
  rm -rf "$seco" "$carriles" || true
}
trap detener EXIT
export QT_QPA_PLATFORM=offscreen
estado=0

# Play-and-record tests run side by side, each through a server of its own with the rooms
# (a lane, tests/CarrilDeSonido.h): they wait on real-time sweeps, not on the cores.
# A lane's server and rooms keep about a third of a core busy, and the takes little more:
# a lane for every two cores, up to four, leaves them room even beside other work. A
# starved server drops samples, and a take that lost samples is rightly refused. The lanes
# stop as soon as those tests end.
iniciar_carriles() {
  local lista=
  for i in $(seq 0 $((cuantos - 1))); do
    bash "$raiz/scripts/sonido.sh" iniciar "$carriles/carril$i" >/dev/null
    lista="$lista${lista:+, }{\"id\": \"carril$i\", \"slots\": 1}"
  done
  # The same "maquina" as the build's own spec (tests/CMakeLists.txt): a test that loads
  # every core takes all its slots and runs alone.
  cat > "$carriles/carriles.json" <<JSON
{"version": {"major": 1, "minor": 0}, "local": [{"sonido": [$lista], "maquina": [{"id": "entera", "slots": 64}]}]}
JSON
}
# Whether every lane's server still answers; says which does not and what it said, its log's
# lines counted (one line repeated a million times is one line here), and the last ones.
carriles_que_responden() {
  local todos=0
  for i in $(seq 0 $((cuantos - 1))); do
    local d=$carriles/carril$i
    if ! PULSE_SERVER=unix:$d/native pactl info >/dev/null 2>&1; then
      {
        echo "sonido: ======== EL SERVIDOR DE PRUEBA DE carril$i SE PERDIÓ ========"
        echo "sonido: sus avisos, contados (de $d/registro.txt):"
        grep -v -e 'not intended to be run as root' -e 'cookie' -e 'D-Bus' -e 'No remapping configured' \
          "$d/registro.txt" | sed 's/^[A-Z]: //' | sort | uniq -c | sort -rn | head -n 12 | sed 's/^/sonido:   /'
        echo "sonido: lo último que dijo:"
        tail -n 5 "$d/registro.txt" | sed 's/^/sonido:   /'
        echo "sonido: y sus salas:"
        tail -q -n 2 "$d"/bucle-*.txt 2>/dev/null | sed 's/^/sonido:   /'
      } >&2 || true
      todos=1
    fi
  done
  return "$todos"
}
# The names of the tests that a ctest output (a file) lists as failed.
fallidas() {
  awk '/The following tests FAILED:/ {f = 1; next} f && $2 == "-" {print $3}' "$1"
}
# ctest on the lanes (its selection in the arguments).
ctest_en_carriles() {
  (cd "$build" && QUILVANO_CARRILES=$carriles PULSE_SERVER=unix:$carriles/carril0/native \
    ctest --output-on-failure -j "$cuantos" --resource-spec-file "$carriles/carriles.json" "$@")
}
# Play-and-record tests of the lanes (ctest's selection in the arguments). A test server that
# went away fails every later test of its lane through no fault of theirs: the failed tests
# run once more on fresh lanes, to tell the tests' faults from the lane's. A lost lane is a
# failure of the run all the same, said in full at the end: it is a fault to find, not a
# routine.
carriles_perdidos=0
en_vivo() {
  local salida=$carriles/salida.txt resultado=0
  iniciar_carriles
  set +e
  ctest_en_carriles "$@" 2>&1 | tee "$salida" | sed -u 's/^/en vivo: /'
  resultado=${PIPESTATUS[0]}
  set -e
  if ! carriles_que_responden; then
    carriles_perdidos=$((carriles_perdidos + 1))
    [ "$resultado" = 0 ] && resultado=1
    local otra_vez
    otra_vez=$(fallidas "$salida" | sed 's/[][\.*^$+?(){}|]/\\&/g' | paste -sd'|')
    detener_carriles
    for d in "$carriles"/carril*; do
      [ -d "$d" ] && mv "$d" "$carriles/ido-$(basename "$d")-$RANDOM"
    done
    if [ -n "$otra_vez" ]; then
      iniciar_carriles
      echo "sonido: otra vez, en carriles nuevos: $otra_vez" >&2
      ctest_en_carriles -L vivo -R "^($otra_vez)\$" || true
    fi
  fi
  detener_carriles
  return "$resultado"
}

bash "$raiz/scripts/construir.sh"
# The other tests first, over all cores, beside a server with only its dry loop; then the
# play-and-record tests on their lanes. Run beside the others (niced) they saved only half
# a minute on eight cores, and on two a lane beside them starved (a room jumped during a
# take). Those that load every core come last, alone.
servidor=$(bash "$raiz/scripts/sonido.sh" iniciar "$seco" seco)
(cd "$build" && PULSE_SERVER=$servidor ctest --output-on-failure -j "$(nproc)" -LE vivo "$@") || estado=$?
en_vivo -L vivo -LE carga "$@" || estado=$?
bash "$raiz/scripts/sonido.sh" detener "$seco"
en_vivo -L carga "$@" || estado=$?
# The walkthroughs (what `quilvano --recorridos` runs) are among the test programs above,
# one CTest entry per part, so they are not run a second time here.
if [ "$carriles_perdidos" -gt 0 ]; then
  echo "sonido: ======== UN SERVIDOR DE PRUEBA SE PERDIÓ ($carriles_perdidos vez/veces): la corrida falla; arriba, lo que dijo y cómo salieron sus pruebas en carriles nuevos ========" >&2
  estado=1
fi
# The tests run as the super-user: one that handed the program a system path as an output
# could have replaced it. The null device above all is used by everything on the machine.
if ! test -c /dev/null; then
  echo "pruebas: ======== /dev/null YA NO ES UN DISPOSITIVO DE CARACTERES: una prueba lo reemplazó; la corrida falla ========" >&2
  estado=1
fi
exit "$estado"
