#!/usr/bin/env bash
# `cmake --install` into a temporary prefix lays out the programs, their defaults and packs, the
# icon at every theme size (each PNG of its stated size) plus the scalable one, the launcher entry
# and the software-centre description; the last two pass desktop-file-validate and
# appstreamcli validate.
#   install_layout.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in desktop-file-validate appstreamcli identify; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh)"; exit 77; }
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$root/usr" --component game >/dev/null
share=$root/usr/share
for f in bin/zorvan-duo bin/zorvan-tool share/zorvan-duo/Zorvan2.clb share/zorvan-duo/Zorvan2.net \
    share/icons/hicolor/scalable/apps/zorvan-duo.svg share/applications/org.zorvan.Duo.desktop \
    share/metainfo/org.zorvan.Duo.metainfo.xml; do
    [ -s "$root/usr/$f" ] || fail "$f is not installed"
done
[ -x "$root/usr/bin/zorvan-duo" ] || fail "zorvan-duo is not executable"
for pack in VelCalendar01 VelRadio02; do
    [ -n "$(ls -A "$share/zorvan-duo/$pack" 2>/dev/null)" ] || fail "the pack $pack is not installed"
done
# The club server's media folder holds every pack the download buttons fetch, each a zip file.
cmake --install "$build" --prefix "$root/usr" --component server >/dev/null
for pack in VelCards06A VelCards06B VelCards06C VelBackG03 VelCGraph1 VelCVoice3 VelCalendar01 \
    VelRadio02; do
    file=$share/zorvan-club-server/media/$pack.dll
    [ "$(head -c 2 "$file" 2>/dev/null)" = PK ] || fail "the club's pack $pack.dll is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x$size/apps/zorvan-duo.png
    [ "$(identify -format '%w %h' "$png" 2>/dev/null)" = "$size $size" ] ||
        fail "no ${size}x$size icon"
done
grep -q '^Icon=zorvan-duo$' "$share/applications/org.zorvan.Duo.desktop" || fail "the entry names another icon"
desktop-file-validate "$share/applications/org.zorvan.Duo.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/org.zorvan.Duo.metainfo.xml" || fail "appstreamcli validate"
echo "installed layout valid"
