#!/usr/bin/env bash
# Times the fixed 8 x 8 paths of cofil_thr and cofil_wiener against the general
# routines; the modules come from build/mex (or $COFIL_BUILD_DIR/mex).
set -euo pipefail
d=$(cd "$(dirname "$0")" && pwd)
mex_dir=${COFIL_BUILD_DIR:-$d/../../build}/mex
export COFIL_DATA_DIR=${COFIL_DATA_DIR:-$d/../../data}
exec octave-cli --no-gui --quiet --norc --no-history --eval \
  "addpath('$mex_dir'); addpath('$d/../../examples'); addpath('$d'); bench_fixed_paths();"
