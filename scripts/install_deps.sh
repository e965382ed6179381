#!/usr/bin/env bash
# Installs the Debian packages that are missing; does nothing when all are there.
#   install_deps.sh          what building the modules and running the demo need
#   install_deps.sh --all    also what the tests and the benchmarks need
set -euo pipefail
packages=(g++ cmake make octave liboctave-dev)
if [ "${1:-}" = "--all" ]; then
  packages+=(googletest libgtest-dev libbenchmark-dev ffmpeg clang-format python3-opencv
             python3-skimage valgrind)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
