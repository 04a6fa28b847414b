#!/bin/sh
# The data-file commands of zorvan-tool: a fresh club file passes its own check, the settings of
# a missing file are the defaults in table order, and a history file shows its records.
set -eu
tool=$1
seeds=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$tool" club new "$dir/Zorvan2.clb" --label idd --russian
out=$("$tool" club show "$dir/Zorvan2.clb")
echo "$out" | grep -qx 'check=ok'
echo "$out" | grep -qx 'label=idd'
echo "$out" | grep -qx 'russian=yes'
[ "$(echo "$out" | grep -c ': free$')" -eq 5 ]
printf 'x\r\n' >> "$dir/Zorvan2.clb"
if "$tool" club show "$dir/Zorvan2.clb" > "$dir/bad.txt"; then exit 1; fi
grep -qx 'check=malformed' "$dir/bad.txt"

"$tool" settings show "$dir/none.ini" 2>/dev/null > "$dir/settings.txt"
[ "$(head -n 1 "$dir/settings.txt")" = "Language=0" ]
grep -qx 'PlayerName=Mr.X' "$dir/settings.txt"
grep -qx 'GifFrameDelay=1000' "$dir/settings.txt"

out=$("$tool" history show "$seeds/history/two.hst")
echo "$out" | grep -qx 'check=valid'
echo "$out" | grep -q '|Bob/Eve .*|Net$'

[ "$("$tool" cipher dec 7 "$("$tool" cipher enc 7 'Зорван 60')")" = 'Зорван 60' ]
echo ok
