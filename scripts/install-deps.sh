#!/usr/bin/env bash
# Installs every Debian 12 package the build, the game and the tests need.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang lld ccache pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-multimedia-dev qt6-websockets-dev qt6-svg-dev
  libqt6sql6-sqlite libboost1.81-dev prometheus-cpp-dev libssl-dev openssl libcurl4-openssl-dev libgif-dev libfluidsynth-dev timgm6mb-soundfont zlib1g-dev
  gstreamer1.0-plugins-good xvfb xauth xdotool imagemagick sqlite3 curl
  postgresql libqt6sql6-psql libpq-dev iproute2 desktop-file-utils appstream dpkg-dev
  libx11-dev espeak-ng
  fonts-comic-neue fonts-liberation fonts-dejavu-core fonts-noto-cjk famfamfam-flag-png
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
