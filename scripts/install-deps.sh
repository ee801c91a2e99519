#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, once. Quick when everything is there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  libsdl2-dev libsdl2-ttf-dev libharfbuzz-dev libfreetype-dev libsdl2-image-dev fonts-quicksand librsvg2-dev
  libbox2d-dev libopenal-dev libsndfile1-dev nlohmann-json3-dev libssl-dev libcurl4-openssl-dev
  liblitehtml-dev libfmt-dev libstb-dev libpng-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev libmcrypt-dev
  clang-format xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run this script as root (or: sudo apt-get install ${missing[*]})." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
