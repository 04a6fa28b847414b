#!/bin/sh
# A recorded deal read back by an independent GIF reader (ImageMagick): every frame on a
# 760 x 500 screen, each shown for the frame time it was taken with, the last one for 5 s.
set -eu
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$tool" gifbench --frames 40 --out "$dir/deal.gif" > "$dir/bench.txt"
grep -qx 'frames 40 of .* pictures' "$dir/bench.txt"
identify -format '%n %W %H %T\n' "$dir/deal.gif" > "$dir/frames.txt"
[ "$(wc -l < "$dir/frames.txt")" -eq 40 ]
[ "$(grep -c '^40 760 500 100$' "$dir/frames.txt")" -eq 39 ]
[ "$(tail -n 1 "$dir/frames.txt")" = "40 760 500 500" ]
# Nothing but the file itself is left in the folder.
[ "$(ls "$dir" | tr '\n' ' ')" = "bench.txt deal.gif frames.txt " ]
echo ok
