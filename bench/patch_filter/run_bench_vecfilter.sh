#!/usr/bin/env bash
# Prints the vecfilter thread speed-up table; the modules come from build/mex (or $COFIL_BUILD_DIR/mex).
d=$(cd "$(dirname "$0")" && pwd); exec octave-cli --no-gui --quiet --norc --no-history --eval "addpath('${COFIL_BUILD_DIR:-$d/../../build}/mex'); addpath('$d'); bench_vecfilter();"
