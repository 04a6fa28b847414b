#!/usr/bin/env bash
# Installs what is missing, builds and starts the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
if [ -x "$build/app/zorvan-duo" ]; then
  exec "$build/app/zorvan-duo" "$@"
fi
exec "$build/tools/zorvan-tool" deal --seed "$(date +%s)" --game 1
