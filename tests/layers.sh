#!/usr/bin/env bash
# Fails when a folder includes a header of a folder above it. The order, lowest first:
# storage, game, computer, kit, table, app; the side folders (duel, online, extras, server) sit
# above kit, and nothing in the program includes tools or tests.
# Usage: layers.sh SOURCE_ROOT
set -uo pipefail
cd "$1" || exit 2
above() {
    case $1 in
    storage) echo "game computer kit table app duel online extras server tools tests" ;;
    game) echo "computer kit table app duel online extras server tools tests" ;;
    computer) echo "kit table app duel online extras server tools tests" ;;
    kit) echo "table app duel online extras server tools tests" ;;
    table | duel | online | extras | server) echo "app tools tests" ;;
    app) echo "tools tests" ;;
    esac
}
bad=0
for dir in storage game computer kit table app duel online extras server; do
    [ -d "$dir" ] || continue
    for up in $(above "$dir"); do
        if grep -rnE "^#include \"$up/" "$dir" --include='*.h' --include='*.cpp'; then
            echo "^ $dir/ must not include $up/"
            bad=1
        fi
    done
done
exit $bad
