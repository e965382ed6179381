#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demos need.
# Idempotent: does nothing when everything is already there.
set -euo pipefail
packages=(g++ cmake make octave liboctave-dev googletest libgtest-dev
          libbenchmark-dev ffmpeg clang-format python3-opencv python3-skimage valgrind)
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
