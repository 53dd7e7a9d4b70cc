#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need.
# Does nothing (and needs no network) when everything is already there.
set -euo pipefail
PKGS=(
  cmake g++ clang make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libcurl4-openssl-dev
  libcpp-httplib-dev libssl-dev libpq-dev postgresql wrk brotli fonts-ipaexfont-gothic
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool imagemagick openssl ca-certificates curl python3 stress-ng
  desktop-file-utils appstream
  emscripten node-acorn nodejs chromium
  python3-fonttools python3-brotli python3-pil
)
missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm comes with Node.js from some sources, as its own package from Debian.
command -v npm >/dev/null 2>&1 || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
