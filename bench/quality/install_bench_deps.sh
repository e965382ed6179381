#!/usr/bin/env bash
# The quality benchmark's packages (the peer denoisers and the instruction
# counter) are in the project's own list; install whatever is missing.
set -euo pipefail
exec "$(cd "$(dirname "$0")/../.." && pwd)/scripts/install_deps.sh" --all
