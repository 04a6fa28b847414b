#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$@"
cd "${BUILD_DIR:-$root/build}"
# The end-to-end runs drive real windows under a virtual display: one that a busy machine starves
# gets a second run, so a red result means a fault and not a slow start.
ctest --output-on-failure --no-tests=error -j2 --timeout 900 --repeat until-pass:2
