#!/usr/bin/env bash
# Fails when a folder includes a header of a folder it may not use. Each folder names the folders
# it may include; any other project folder is off limits. The floors, lowest first: protocol (the
# client-server contract, using nothing), storage, game, computer, kit (with the built-in
# resources), table, app; duel, online and extras sit beside table and never include each other;
# the club server uses only the floors below the windows and never the game's online folder, nor
# it the server's; tools may use everything but app; nothing includes tests.
# Usage: layers.sh SOURCE_ROOT
set -uo pipefail
cd "$1" || exit 2
folders="protocol storage game computer resources kit table app duel online extras server tools fuzz desktop tests"
below_kit="protocol storage game computer"
beside_table="$below_kit resources kit"
allowed() {
    case $1 in
    protocol) echo "protocol" ;;
    storage) echo "storage protocol" ;;
    game) echo "game storage protocol" ;;
    computer) echo "computer game storage protocol" ;;
    resources) echo "resources" ;;
    kit) echo "kit resources $below_kit" ;;
    table | duel | online | extras) echo "$1 $beside_table" ;;
    server) echo "server $below_kit" ;;
    app) echo "app table duel online extras $beside_table" ;;
    tools) echo "tools table duel online extras $beside_table" ;;
    fuzz) echo "fuzz duel server $below_kit" ;;
    desktop) echo "desktop $beside_table" ;;
    esac
}
bad=0
for dir in $folders; do
    [ "$dir" = tests ] && continue
    [ -d "$dir" ] || continue
    ok=" $(allowed "$dir") "
    for other in $folders; do
        case $ok in *" $other "*) continue ;; esac
        if grep -rnE "^#include \"$other/" "$dir" --include='*.h' --include='*.cpp'; then
            echo "^ $dir/ must not include $other/"
            bad=1
        fi
    done
done
exit $bad
