#!/usr/bin/env bash
# Installs exactly what the build, the tests and the sample disc need on a
# Debian 12 machine (run as root). Safe to run again.
set -euo pipefail
packages=(
  cmake ninja-build g++ ccache
  clang-14 libclang-rt-14-dev lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libgsm1-dev
  nettle-dev
  libsdl2-dev libstb-dev pkg-config
  fonts-dejavu-core
  espeak-ng libespeak-ng-dev
  xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
