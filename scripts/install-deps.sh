#!/usr/bin/env bash
# Installs everything Nookwell needs to build, test and play on a Debian machine.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PKGS=(build-essential cmake ninja-build pkg-config git
      libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
      libyaml-cpp-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev zlib1g-dev
      libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
      fonts-noto-cjk xvfb xauth)
missing=()
# Node.js with its own npm may already be on the machine (Debian's npm package conflicts with it).
command -v npm >/dev/null 2>&1 || PKGS+=(nodejs npm)
for p in "${PKGS[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Emoji icons come from an npm package, installed into the tools folder (never committed).
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ -f "$here/tools/icons/package.json" ] && [ ! -d "$here/tools/icons/node_modules/@iconify-json/fluent-emoji-flat" ]; then
  (cd "$here/tools/icons" && npm install --no-audit --no-fund --silent)
fi
# The Japanese phrase model for line breaks likewise (npm package budoux, read at build time).
if [ -f "$here/tools/linebreak/package.json" ] && [ ! -d "$here/tools/linebreak/node_modules/budoux" ]; then
  (cd "$here/tools/linebreak" && npm install --no-audit --no-fund --silent)
fi
