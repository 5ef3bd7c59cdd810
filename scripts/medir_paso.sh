#!/usr/bin/env bash
# Compiler and linker launcher for scripts/medir_construccion.sh: runs one build step and
# appends "<cpu seconds> <output file>" to the log named by its first argument.
registro=$1; shift
salida=?
previo=
for a in "$@"; do
  [ "$previo" = "-o" ] && salida=$a
  previo=$a
done
"$@"
estado=$?
# The children's user and system time: what the compiler or linker itself spent. `times`
# runs in this shell, not in a subshell, which would know none of its children.
times >"$registro.$$"
hijos=$(sed -n 2p "$registro.$$")
rm -f "$registro.$$"
cpu=$(awk '{ t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); t += p[1] * 60 + p[2] } printf "%.2f", t }' <<<"$hijos")
echo "$cpu $salida" >>"$registro"
exit $estado
