#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
# `deps.sh fuzz` adds clang with libFuzzer and the symbolizer for the fuzz
# targets.
set -euo pipefail
packages=(build-essential cmake qt6-base-dev qt6-base-dev-tools libgtest-dev libgmock-dev
          libbenchmark-dev fonts-wqy-microhei xvfb xauth openbox xdotool x11-utils libpng-dev zlib1g-dev libexpat1-dev libzstd-dev nlohmann-json3-dev libxxhash-dev tiled python3 git
          time desktop-file-utils shared-mime-info qt6-svg-dev dpkg-dev
          qt6-l10n-tools qt6-tools-dev)
if [ "${1:-}" = fuzz ]; then packages+=(clang-14 libclang-rt-14-dev llvm-14); fi
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "This script installs its packages with apt-get (Debian or Ubuntu)." >&2
    echo "On another system install: a C++20 compiler, CMake >= 3.25, Qt 6 (Widgets, SVG, Linguist tools), GoogleTest," >&2
    echo "Google Benchmark, libpng, zlib, expat, libzstd (optional), nlohmann-json 3, xxHash, Tiled (tiled, tmxrasterizer), Python 3, git, a CJK font," >&2
    echo "desktop-file-utils, shared-mime-info and dpkg-dev, then run the build commands of this script by hand." >&2
    exit 1
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
