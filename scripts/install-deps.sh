#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test.
# Quick when everything is there: it only asks dpkg.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libsqlite3-dev nlohmann-json3-dev libbullet-dev
    libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev libgl-dev
    zlib1g-dev                # screenshots are compressed a row at a time
    librecast-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth
    clang libclang-rt-14-dev  # make fuzz: clang with its libFuzzer runtime
    desktop-file-utils        # the install test checks the desktop entry
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo_cmd=(sudo -n)
else
    echo "Cannot install packages without root. Run this, then try again:" >&2
    echo "    sudo apt-get update && sudo ${cmd[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" "${cmd[@]}"
