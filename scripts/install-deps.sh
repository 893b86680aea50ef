#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; with "windows", those the
# Windows cross-build and its tests under Wine need. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev libfftw3-dev
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
  libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  jackd2 jalv xvfb xdotool x11-apps imagemagick fonts-dejavu-core
  librsvg2-bin lilv-utils liblilv-dev lv2-dev sordi ladspa-sdk desktop-file-utils parallel
  python3 python3-numpy python3-scipy
)

if [ "${1:-}" = "windows" ]; then
  packages=(
    cmake ccache
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    googletest
    nsis librsvg2-bin icoutils
    wine wine64 xvfb xdotool imagemagick pulseaudio
    python3 python3-numpy python3-scipy
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks about real-time priority; the answer does not matter for our use.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
