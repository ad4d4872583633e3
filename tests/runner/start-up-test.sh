#!/bin/bash
# tarnvale --headless maps no window, sound or GL library; asked for a window, tarnvale hands
# its flags to tarnvale-window beside it (here without a display, which that program names).
# Usage: start-up-test.sh BUILD_DIR
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

LD_DEBUG=libs LD_DEBUG_OUTPUT="$tmp/ld" "$bin/tarnvale" --headless --frames 2 \
    --store "$tmp/s.db" >/dev/null 2>&1 || fail "the headless run failed"
ls "$tmp"/ld.* >/dev/null 2>&1 || fail "the loader wrote no report"
if grep -hE "calling init: .*/lib(SDL2|X11|xcb|GL|EGL|asound|pulse|imgui)" "$tmp"/ld.*; then
    fail "a headless run mapped the libraries above"
fi

if [ -x "$bin/tarnvale-window" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY "$bin/tarnvale" --frames 1 --store "$tmp/s.db" \
        >"$tmp/out" 2>"$tmp/err"
    code=$?
    [ $code -eq 2 ] || fail "a window without a display exited with $code, not 2"
    grep -q "no display" "$tmp/err" || fail "the window program did not say why: $(cat "$tmp/err")"
fi
echo "ok"
