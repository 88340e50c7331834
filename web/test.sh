#!/usr/bin/env bash
# The browser test of the web build: builds it (web/build.sh), then plays the first stretch in
# Debian's chromium, headless, as a phone (web/test/phone-test.mjs). Installs chromium and the
# npm package puppeteer-core, which drives that chromium and never downloads a browser.
#   bash web/test.sh [--site DIR] [--script FILE] [--shots DIR]   (pictures: build-web/phone-shots)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
bash web/build.sh
if ! dpkg -s chromium >/dev/null 2>&1; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends chromium
fi
if [ ! -d web/test/node_modules/puppeteer-core ]; then
  (cd web/test && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
fi
node web/test/phone-test.mjs "$@"
