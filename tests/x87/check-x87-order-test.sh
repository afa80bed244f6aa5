#!/usr/bin/env bash
# tools/check-x87-order.py against small i686 fixtures, assembled here with the
# MinGW-w64 toolchain: each fixture but correct.s breaks one of the check's rules
# and must be refused with exactly the one fault that its first line names
# ("# expect: ..."); correct.s, the core's own pattern, must pass.
#
#   tests/x87/check-x87-order-test.sh
#
# Exit status: 0 passed, 1 failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
work=$top/build/x87-fixtures
say() { echo "check-x87-order-test: $*"; }
rm -rf "$work"
mkdir -p "$work"

failures=0
for fixture in tests/x87/*.s; do
    name=$(basename "$fixture" .s)
    expected=$(sed -n '1s/^# expect: //p' "$fixture")
    i686-w64-mingw32-gcc -c -Wa,-I,tests/x87 "$fixture" -o "$work/$name.o"
    status=0
    tools/check-x87-order.py "$work/$name.o" >"$work/$name.log" 2>&1 || status=$?
    if [ "$expected" = "no fault" ]; then
        verdict=$([ "$status" -eq 0 ] && tail -n 1 "$work/$name.log" | grep -q "; no fault$" && echo ok) || true
    else
        verdict=$([ "$status" -eq 1 ] && grep -qxF "FAULT $expected" "$work/$name.log" &&
            tail -n 1 "$work/$name.log" | grep -q "; 1 fault$" && echo ok) || true
    fi
    if [ "$verdict" = ok ]; then
        say "$name: $expected, as it should"
    else
        cat "$work/$name.log"
        say "FAILED: $name: expected \"$expected\", got status $status"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || { say "FAILED: $failures fixtures"; exit 1; }
say "PASSED"
