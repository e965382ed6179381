#!/usr/bin/env bash
# Times kernels_bench.cpp against the kernel set of an earlier commit and
# against the kernel set of the working tree, both built here with the flags
# of the release build, alternating the two runs so that other load on the
# machine falls on both; prints the median real time of each benchmark.
#   bench/kernels/compare_with_commit.sh <commit> [runs] [benchmark filter]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
commit=${1:?usage: compare_with_commit.sh <commit> [runs] [filter]}
runs=${2:-5}
filter=${3:-BM_add_f32|BM_copy_f32|BM_transpose}
work=${COFIL_BUILD_DIR:-$root/build}/bench_compare
flags=(-std=c++17 -O3 -DNDEBUG -ffp-contract=off -fno-fast-math)

# build <name> <kernel source folder>: bench_<name> from that folder's sources.
build() {
  local name=$1 src=$2 out=$work/$1
  rm -rf "$out" && mkdir -p "$out"
  for f in "$src"/*.cpp; do
    local extra=()
    [[ $(basename "$f") == product_portable.cpp ]] && extra=(-falign-loops=32)
    g++ "${flags[@]}" "${extra[@]}" -I"$src" -c "$f" -o "$out/$(basename "$f" .cpp).o" &
  done
  wait
  g++ "${flags[@]}" -I"$src" "$root/bench/kernels/kernels_bench.cpp" "$out"/*.o \
    -lbenchmark_main -lbenchmark -lpthread -o "$work/bench_$name"
}

mkdir -p "$work/old_source"
rm -rf "$work/old_source/"*
git -C "$root" archive "$commit" mex_files/kernels | tar -x -C "$work/old_source"
build old "$work/old_source/mex_files/kernels"
build new "$root/mex_files/kernels"

for ((r = 1; r <= runs; ++r)); do
  for name in old new; do
    "$work/bench_$name" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null |
      grep '^"' | sed "s/^/$name,/" >>"$work/times.csv.part"
  done
done
mv "$work/times.csv.part" "$work/times.csv"

/usr/bin/python3 - "$work/times.csv" <<'PY'
import csv, statistics, sys
times = {}
units = {}
for row in csv.reader(open(sys.argv[1])):
    side, name, real, unit = row[0], row[1], float(row[3]), row[5]
    times.setdefault(name, {}).setdefault(side, []).append(real)
    units[name] = unit
print(f"{'benchmark':40} {'old':>10} {'new':>10} {'old/new':>8}  unit  runs")
for name, sides in times.items():
    old, new = statistics.median(sides["old"]), statistics.median(sides["new"])
    print(f"{name:40} {old:10.3f} {new:10.3f} {old / new:8.2f}  {units[name]:4}  {len(sides['new'])}")
PY
