#!/usr/bin/env bash
# Instruction counts (Ir) of cofil_thr and cofil_wiener on the small fixed
# input of callgrind_case.m under valgrind's callgrind, counting only inside
# the modules' mexFunction calls, against callgrind_baseline.txt. Unlike wall
# time the count does not drift with machine load, so a change shows a real
# change of work.
#
# usage: bench/quality/callgrind.sh [--mex-dir DIR] [--update-baseline]
#   --mex-dir          use modules built there instead of building with scripts/build.sh
#   --update-baseline  write today's counts into callgrind_baseline.txt
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
baseline=$here/callgrind_baseline.txt
stages=(cofil_thr cofil_wiener)
mex_dir=""
update=false
while [ $# -gt 0 ]; do
  case "$1" in
    --mex-dir) mex_dir=$2; shift ;;
    --update-baseline) update=true ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

"$here/install_bench_deps.sh"
if [ -z "$mex_dir" ]; then
  "$root/scripts/build.sh"
  mex_dir=${COFIL_BUILD_DIR:-$root/build}/mex
fi
out=$root/out/bench/callgrind
rm -rf "$out"
mkdir -p "$out"

# Collection is switched on only inside mexFunction, and a profile part is
# dumped as each call returns: part 1 is the first stage, part 2 the second.
OMP_NUM_THREADS=1 valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
  --collect-atstart=no --toggle-collect=mexFunction --dump-after=mexFunction \
  --log-file="$out/valgrind.log" \
  octave-cli --no-gui --quiet --norc --no-history --eval \
  "addpath('$mex_dir'); addpath('$root/examples'); addpath('$here'); callgrind_case('$root/data');"

counts=()
for part in 1 2; do
  f=$out/callgrind.out.$part
  [ -f "$f" ] || { echo "no profile part $part: a stage did not run (see $out/valgrind.log)" >&2; exit 1; }
  counts+=("$(sed -n 's/^totals: *//p' "$f")")
done

if $update; then
  {
    echo "# Ir per stage on callgrind_case.m's input, counted inside mexFunction"
    echo "# recorded $(date -u +%F) at $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?')"
    for i in 0 1; do printf '%s\t%s\n' "${stages[$i]}" "${counts[$i]}"; done
  } >"$baseline"
  echo "wrote $baseline"
fi

printf '%-14s %15s %15s %9s\n' stage Ir baseline change
for i in 0 1; do
  base=$(awk -v s="${stages[$i]}" '$1 == s { print $2 }' "$baseline" 2>/dev/null || true)
  if [ -n "$base" ]; then
    change=$(awk -v n="${counts[$i]}" -v b="$base" 'BEGIN { printf "%+.2f%%", 100 * (n - b) / b }')
  else
    base="-" change="-"
  fi
  printf '%-14s %15s %15s %9s\n' "${stages[$i]}" "${counts[$i]}" "$base" "$change"
done
