#!/usr/bin/env bash
# The club server's own Debian package from CPack: none of the game's window, sound or font
# packages among its dependencies; unpacked into a throw-away root, its program answers
# --version, its systemd unit passes systemd-analyze verify, and the example configuration starts
# the server on a temporary folder, with /healthz answering 200 on the operator's port and the
# station list served from the packaged media folder.
#   install_server_deb.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "${BASH_SOURCE[0]}")/deb_fixture.sh"
deb_fixture_start systemd-analyze curl
deb_made zorvan-club-server
deb_depends_on libqt6sql6 libqt6sql6-sqlite libprometheus-cpp-core
for gui in libqt6widgets6 libqt6multimedia6 libcurl4 libgif7 libfluidsynth fonts- gstreamer; do
    [[ "$depends" != *"$gui"* ]] || fail "Depends names the game's $gui: $depends"
done
[ -z "$(dpkg-deb -f "$deb" Recommends)" ] || fail "recommends the game's packages"
dpkg-deb --ctrl-tarfile "$deb" | tar -x -O ./conffiles >"$work/conffiles" || fail "no conffiles"
dpkg -x "$deb" "$work/root"
root=$work/root
for f in $(cat "$work/conffiles"); do
    [ -s "$root$f" ] || fail "the configuration file $f is not in the package"
done

exe=$root/usr/bin/zorvan-club-server
version=$("$exe" --version 2>/dev/null)
[[ "$version" =~ ^zorvan-club-server\ [0-9]+\.[0-9]+ ]] || fail "--version says '$version'"

# The unit as installed, its program where it was unpacked.
unit=$root/usr/lib/systemd/system/zorvan-club-server.service
[ -f "$unit" ] || unit=$root/lib/systemd/system/zorvan-club-server.service
[ -f "$unit" ] || fail "no systemd unit in the package"
for setting in DynamicUser=yes StateDirectory=zorvan-club-server ProtectSystem=strict \
    NoNewPrivileges=yes Restart=on-failure EnvironmentFile=/etc/default/zorvan-club-server; do
    grep -qx "$setting" "$unit" || fail "the unit lacks $setting"
done
sed "s|/usr/bin/zorvan-club-server|$exe|" "$unit" >"$work/zorvan-club-server.service"
systemd-analyze verify "$work/zorvan-club-server.service" || fail "systemd-analyze verify"

# The example configuration with the unit's addresses on the command line; the database and the
# ports of a test instead of the service's.
mkdir "$work/state"
"$exe" --config "$root/etc/zorvan-club-server/zorvan-club-server.conf" --db "$work/state/club.sqlite" \
    --media-dir "$root/usr/share/zorvan-club-server/media" --bind 127.0.0.1 --http-port 0 \
    --table-base-port 0 --admin-bind 127.0.0.1 --admin-port 0 >"$work/ports" 2>"$work/run.err" &
pid=$!
for _ in $(seq 100); do
    grep -q '^admin ' "$work/ports" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || fail "the server ended at its start"
    sleep 0.1
done
http=$(awk '/^http /{print $2}' "$work/ports")
admin=$(awk '/^admin /{print $2}' "$work/ports")
[ -n "$admin" ] || fail "no operator port told"
[ "$(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$admin/healthz")" = 200 ] || fail "/healthz"
curl -sf "http://127.0.0.1:$http/downloads/progr/cards/VelRadio.rad" -o "$work/stations" ||
    fail "no station list served"
cmp -s "$work/stations" "$root/usr/share/zorvan-club-server/media/VelRadio.rad" || fail "another station list"
for pack in VelCalendar01 VelRadio02; do
    [ -n "$(ls -A "$root/usr/share/zorvan-club-server/media/$pack" 2>/dev/null)" ] || fail "the pack $pack is missing"
done
kill -TERM "$pid"
wait "$pid" || fail "the server did not end cleanly on SIGTERM"
pid=
echo "package $(basename "$deb"): $version; Depends: $depends"
