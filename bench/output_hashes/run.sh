#!/usr/bin/env bash
# Prints one hash per output of every block-matching module, for the modules
# in the given folder (default build/mex). Compare the lines of two builds.
set -euo pipefail
d=$(cd "$(dirname "$0")" && pwd)
root=$d/../..
mex_dir=$(cd "${1:-$root/build/mex}" && pwd)
export COFIL_DATA_DIR=${COFIL_DATA_DIR:-$root/data}
paths="'$mex_dir', '$root/examples', '$root/tests/octave', '$root/tests/colored_noise', \
'$root/tests/sharpen', '$root/tests/cofil_video_v1_avi_rgb', '$root/tests/group_tools', '$d'"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
octave-cli --no-gui --quiet --norc --no-history --eval "addpath($paths); output_hashes();"
