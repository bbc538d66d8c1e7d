#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsqlite3-dev nlohmann-json3-dev libssl-dev
  libsdl2-dev libcurl4-openssl-dev libstb-dev libcpp-httplib-dev libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev
  mosquitto libmosquitto-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libepoxy-dev libgl1-mesa-dri libegl1 libegl-mesa0 xvfb xauth
  fonts-dejavu-core
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
