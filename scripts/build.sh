#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything (modules,
# tests and benchmarks) into build/ (or $COFIL_BUILD_DIR). Extra arguments go
# to cmake's configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${COFIL_BUILD_DIR:-$root/build}
"$root/scripts/install_deps.sh" --all
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCOFIL_BUILD_TESTS=ON \
  -DCOFIL_BUILD_BENCH=ON "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
