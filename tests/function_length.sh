#!/usr/bin/env bash
# Fails when a function of the window folders runs over 80 lines, so that a window stays a set
# of small parts (its pages, its builders) rather than one long constructor. A function is
# measured from the line that starts it at the left margin to its closing brace there, as
# clang-format lays the sources out; a lambda counts with the function around it. The programs'
# entry points (main.cpp, *_main.cpp: the game's start and the packs drawn at build time) are no
# windows and are left out.
# Usage: function_length.sh SOURCE_ROOT
set -uo pipefail
cd "$1" || exit 2
limit=80
folders="app online extras duel table"
bad=0
while read -r lines where name; do
    echo "$where: $name runs $lines lines (at most $limit)"
    bad=1
done < <(find $folders \( -name '*.cpp' -o -name '*.h' \) ! -name main.cpp ! -name '*_main.cpp' | sort | xargs awk -v limit=$limit '
    FNR == 1 { start = 0 }
    /^[ \t]/ || /^$/ || /^#/ || /^\/\// { next }
    /^}$/ {
        if (start && FNR - start + 1 > limit) {
            name = sig
            sub(/\(.*/, "", name)
            sub(/.*[ *&]/, "", name)
            print FNR - start + 1, FILENAME ":" start, name
        }
        start = 0
        next
    }
    /^}/ || /^namespace/ || /^extern "C"/ { start = 0; next }
    { start = FNR; sig = $0 }')
exit $bad
