#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest
# (CTEST_PARALLEL_LEVEL tests at a time, 3 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$@"
cd "${BUILD_DIR:-$root/build}"
run=(ctest --output-on-failure --no-tests=error --timeout 900 -j "${CTEST_PARALLEL_LEVEL:-3}")
log=Testing/Temporary

# The tests that restarted the program they drive (their scripts allow one restart and print
# "RESTART: reason"), from the full log of a run.
restarted() {
    awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
         /^RESTART: / { sub(/^RESTART: /, ""); print name " (restarted: " $0 ")" }' "$log/LastTest.log"
}

status=0
"${run[@]}" || status=$?
flaky=()
mapfile -t flaky < <(restarted)
if ((status != 0)); then
    [ -s "$log/LastTestsFailed.log" ] || exit "$status"
    mapfile -t failed < <(cut -d: -f2- "$log/LastTestsFailed.log")
    mapfile -t window < <(ctest -N -L '^window$' | sed -n 's/^ *Test *#[0-9]*: //p')
    # Only the runs that drive real windows under a virtual display get a second try: a busy
    # machine can starve them. Any other failure is a fault.
    hard=()
    for t in "${failed[@]}"; do
        printf '%s\n' "${window[@]}" | grep -qxF -- "$t" || hard+=("$t")
    done
    if ((${#hard[@]})); then
        printf 'FAILED (no second try): %s\n' "${hard[@]}"
        exit 1
    fi
    echo "Second try of ${#failed[@]} window test(s): ${failed[*]}"
    pattern=$(printf '%s|' "${failed[@]}" | sed 's/[][().*+?^$\\]/\\&/g')
    "${run[@]}" -R "^(${pattern%|})\$" || exit 1
    for t in "${failed[@]}"; do flaky+=("$t (passed on its second try)"); done
    mapfile -t -O "${#flaky[@]}" flaky < <(restarted)
fi
count=0
if ((${#flaky[@]})); then
    printf 'flaky: %s\n' "${flaky[@]}"
    count=$(printf '%s\n' "${flaky[@]}" | cut -d' ' -f1 | sort -u | wc -l)
fi
echo "flaky tests: $count (all others passed at the first try)"
