#!/usr/bin/env bash
# The Debian package from CPack: it depends on the Qt libraries the program links, unpacks into
# a throw-away root, answers --version from there and, started under a virtual X server with a
# fresh data folder, reaches its intro with the club files seeded from the installed defaults.
# Where the installation is not the user's to write, it keeps its data in
# $XDG_DATA_HOME/zorvan-duo, seeded the same way.
#   tests/under_xvfb.sh install_deb.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "${BASH_SOURCE[0]}")/deb_fixture.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_wait.sh"
deb_fixture_start
deb_made zorvan-duo
deb_depends_on libqt6widgets6 libqt6multimedia6 libqt6network6 libcurl4 libgif7
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "not in the games section"

dpkg -x "$deb" "$work/root"
exe=$work/root/usr/bin/zorvan-duo
version=$(QT_QPA_PLATFORM=offscreen "$exe" --version 2>/dev/null)
[[ "$version" =~ ^zorvan-duo\ [0-9]+\.[0-9]+ ]] || fail "--version says '$version'"

mkdir "$work/data"
# A start that dies before its window shows is told and tried once more.
while :; do
    "$exe" --data-dir "$work/data" >/dev/null 2>"$work/run.err" &
    pid=$!
    wid=$(wait_for -p "$pid" 30 window_named '^Zorvan-Duo' "$pid") && break
    kill -0 "$pid" 2>/dev/null && fail "the installed program shows no window"
    restart_allowed "the installed program ended at its start"
done
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 760 ] && [ "$HEIGHT" = 500 ] || fail "the intro window is ${WIDTH}x$HEIGHT"
for f in Zorvan2.clb Zorvan2.net; do
    cmp -s "$work/root/usr/share/zorvan-duo/$f" "$work/data/$f" || fail "$f is not seeded from the package"
done
# This one ends before the next starts: it would write into the folder being removed at the end.
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
# Installed for the whole system: not writable for the player (root writes anywhere, so the
# program runs as nobody there).
chmod -R a-w "$work/root"
as_player=()
if [ "$(id -u)" = 0 ]; then
    chmod 755 "$work"
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
mkdir "$work/xdg"
chmod 777 "$work/xdg"
env -u XDG_DATA_HOME HOME="$work/xdg" XDG_DATA_HOME="$work/xdg" QT_QPA_PLATFORM=offscreen \
    "${as_player[@]}" "$exe" >/dev/null 2>"$work/run.err" &
pid=$!
wait_for -p "$pid" 30 filled "$work/xdg/zorvan-duo/Zorvan2.net" || true # compared below
for f in Zorvan2.clb Zorvan2.net; do
    cmp -s "$work/root/usr/share/zorvan-duo/$f" "$work/xdg/zorvan-duo/$f" ||
        fail "$f is not seeded into \$XDG_DATA_HOME/zorvan-duo"
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=
chmod -R u+w "$work/root"
echo "package $(basename "$deb"): $version; Depends: $depends"
