#!/usr/bin/env bash
# The quality-and-speed benchmark: our grey and colour pipelines against the
# peer denoisers on the shipped photographs at sigma 15, 25 and 50. Prints one
# table and writes results.tsv, the times and one montage per photograph into
# out/bench/. The raw cases it scores are removed when it ends.
#
# usage: bench/quality/run.sh [--smoke] [--runs N] [--mex-dir DIR] [--out DIR]
#   --smoke    one 96 x 96 grey and colour crop, sigma 25, one run (into out/bench-smoke/)
#   --runs N   timed runs per method, of which the median counts (default 5)
#   --mex-dir  use modules built there instead of building with scripts/build.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
smoke=false
runs=5
mex_dir=""
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) smoke=true; runs=1 ;;
    --runs) runs=$2; shift ;;
    --mex-dir) mex_dir=$2; shift ;;
    --out) out=$2; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$out" ]; then
  out=$root/out/bench
  $smoke && out=$root/out/bench-smoke
fi

"$here/install_bench_deps.sh"
if [ -z "$mex_dir" ]; then
  "$root/scripts/build.sh"
  mex_dir=${COFIL_BUILD_DIR:-$root/build}/mex
fi
mkdir -p "$out"
# Clean, noisy and denoised images as raw floats: hundreds of megabytes.
trap 'rm -rf "$out/cases"' EXIT

# One thread everywhere; our stages use one anyway, OpenCV is told in-process.
export OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 MKL_NUM_THREADS=1
# No __pycache__ in the source tree.
export PYTHONDONTWRITEBYTECODE=1

echo "ours (median of $runs runs):"
octave-cli --no-gui --quiet --norc --no-history --eval \
  "addpath('$mex_dir'); addpath('$root/examples'); addpath('$here');
   make_bench_cases('$root/data', '$out', $smoke); bench_ours('$out', $runs);"
# Debian's python3-opencv and python3-skimage are installed for the system
# interpreter, which need not be the first python3 on PATH.
echo "peers (median of $runs runs):"
/usr/bin/python3 "$here/bench_peers.py" "$out" "$runs"
echo
/usr/bin/python3 "$here/report.py" "$out"
