#!/usr/bin/env bash
# Runs an end-to-end script under a virtual X server of its own:
#   under_xvfb.sh SCRIPT [ARGS...]
# Exits 77 (ctest's "skipped") when the X tools are missing; scripts/install-deps.sh installs them.
set -euo pipefail
for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
# "-a" alone starts at display 99 and races virtual servers started at the same moment.
exec xvfb-run -a -n $((200 + RANDOM % 600)) -s "-screen 0 1600x1200x24" bash "$@"
