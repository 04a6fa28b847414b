#!/bin/sh
# zorvan-tool calendar prints a day's cards in the chosen language and refuses dates that do
# not exist.
set -eu
tool=$1

out=$("$tool" calendar --date 2022-05-09 --lang 1)
echo "$out" | head -n 1 | grep -qx '9 Мая 2022'
echo "$out" | grep -qx '1	R_02	Телец'
echo "$out" | grep -qx '3	R_RUSORDN	День Победы в Великой Отечественной войне (77-я годовщина, Российский праздник)'

out=$("$tool" calendar --date 2026-11-11)
[ "$(echo "$out" | wc -l)" -eq 6 ]
echo "$out" | grep -qx '5	R_POPPY	Veterans Day (Holiday United States)'

for bad in 2023-02-29 2026-13-01 1582-12-31 26-01-01 2026-01-01x; do
    if "$tool" calendar --date "$bad" 2>/dev/null; then exit 1; fi
done
if "$tool" calendar --lang 12 2>/dev/null; then exit 1; fi
if "$tool" calendar --date 2>/dev/null; then exit 1; fi
"$tool" calendar > /dev/null # today
echo ok
