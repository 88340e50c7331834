#!/usr/bin/env bash
# Installs the dependencies, builds the game and starts it in a window.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNW_BUILD_TESTS=OFF -DNW_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target nookwell
exec "$build/nookwell" "$@"
