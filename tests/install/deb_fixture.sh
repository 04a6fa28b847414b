# Sourced by the package tests: a throw-away folder removed at the end (with the program the test
# started), and the package CPack makes from the build.
#   deb_fixture_start TOOL...    skips (77) when a tool is missing, then makes $work
#   deb_made NAME                builds the packages, sets $deb to NAME's and $depends to its Depends
#   deb_depends_on LIB...        fails unless every LIB is among the dependencies

deb_fixture_start() {
    local tool
    for tool in cpack dpkg-deb dpkg-shlibdeps "$@"; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh)"; exit 77; }
    done
    work=$(mktemp -d)
    pid=
    trap deb_fixture_cleanup EXIT
}

deb_fixture_cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}

fail() { echo "FAIL: $*"; cat "$work/run.err" 2>/dev/null | tail -n 20 || true; exit 1; }

deb_made() {
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1) ||
        { cat "$work/cpack.log"; fail "cpack"; }
    deb=$(ls "$work"/pkg/"$1"_*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || fail "no $1 package made: $(ls "$work/pkg")"
    depends=$(dpkg-deb -f "$deb" Depends)
}

deb_depends_on() {
    local lib
    for lib in "$@"; do
        [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
    done
}
