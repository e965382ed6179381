#!/usr/bin/env bash
# Installs what the modules need, builds them and runs the denoising demo; the
# images land in out/. A build folder that the test command made keeps its
# tests; a new one holds the modules alone.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${COFIL_BUILD_DIR:-$root/build}
"$root/scripts/install_deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCOFIL_BUILD_TESTS=OFF \
    -DCOFIL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" >/dev/null
octave-cli --no-gui --quiet --norc --no-history \
  --eval "addpath('$build/mex'); addpath('$root/examples'); cofil_demo('$root/out'); cofil_demo_color('$root/out');"
