#!/usr/bin/env bash
# Installs what is missing, builds the modules and runs the denoising demo;
# the images land in out/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${COFIL_BUILD_DIR:-$root/build}
"$root/scripts/build.sh" >/dev/null
octave-cli --no-gui --quiet --norc --no-history \
  --eval "addpath('$build/mex'); addpath('$root/examples'); cofil_demo('$root/out'); cofil_demo_color('$root/out');"
