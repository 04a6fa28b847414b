#!/usr/bin/env bash
# Runs an end-to-end script under a virtual X server of its own:
#   under_xvfb.sh SCRIPT [ARGS...]
# Exits 77 (ctest's "skipped") when the X tools are missing; scripts/install-deps.sh installs them.
set -euo pipefail
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
# A display number of its own, drawn at random: a number whose lock another server holds is
# refused and another is drawn. The server names the number once it accepts clients. Without
# -noreset it would reset whenever its last client left (every xdotool call is one) and refuse the
# program that connects at that moment.
log=$(mktemp)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -f "$log"
}
trap cleanup EXIT
number=
for _ in $(seq 1 20); do
    exec {numbers}< <(exec Xvfb ":$((100 + RANDOM % 30000))" -displayfd 1 -nolisten tcp -noreset \
        -screen 0 1600x1200x24 2>"$log")
    xvfb=$!
    read -r -t 60 number <&"$numbers" || true
    exec {numbers}<&-
    [ -n "$number" ] && break
done
if [ -z "$number" ]; then
    echo "FAIL: the virtual X server did not start"
    cat "$log"
    exit 1
fi
DISPLAY=:$number bash "$@"
