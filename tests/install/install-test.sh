#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the installed files and the desktop entry,
# and runs the installed game from another folder. The installed data must be what it reads:
# moved to a second prefix it still starts, and without its installed build list it refuses
# to start, naming that file (the source tree's build list is still there).
# Usage: install-test.sh BUILD_DIR sounds|nosounds
set -euo pipefail
build=$1 sounds=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install failed"; }
for f in bin/tarnvale share/tarnvale/content/build.json share/tarnvale/content/settings.json \
         "share/tarnvale/navmesh/snow green.navmesh" share/tarnvale/navmesh/Dry.navmesh \
         share/applications/tarnvale.desktop share/icons/hicolor/256x256/apps/tarnvale.png; do
    [ -f "$tmp/prefix/$f" ] || fail "$f was not installed"
done
if [ "$sounds" = sounds ]; then
    [ -f "$tmp/prefix/share/tarnvale/sounds/gunshot.wav" ] || fail "the sounds were not installed"
    [ -x "$tmp/prefix/bin/tarnvale-window" ] || fail "the window program was not installed"
fi
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$tmp/prefix/share/applications/tarnvale.desktop" || fail "bad desktop entry"
fi

mkdir -p "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
export HOME="$tmp/home" XDG_DATA_HOME="" XDG_CONFIG_HOME=""
mv "$tmp/prefix" "$tmp/moved"
game="$tmp/moved/bin/tarnvale"
"$game" --headless --frames 60 --dump-state - >dump.json 2>err.txt || { cat err.txt; fail "the installed game did not run"; }
grep -q '"scene_index": 0,' dump.json || fail "scene 0 did not run"
grep -q '"frame": 60,' dump.json || fail "the run did not reach frame 60"
[ -f "$tmp/home/.local/share/tarnvale/prefs.db" ] || fail "no store in the default place"

rm "$tmp/moved/share/tarnvale/content/build.json"
if "$game" --headless --frames 1 2>err.txt; then fail "started without its installed build list"; fi
grep -qF "$tmp/moved/share/tarnvale/content/build.json" err.txt ||
    fail "the error does not name the installed build list: $(cat err.txt)"
echo "install test: installed, moved and run from $tmp/elsewhere"
