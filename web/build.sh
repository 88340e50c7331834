#!/usr/bin/env bash
# Builds the game for a phone's browser into build-web/site (the page, the program, its data,
# each file also compressed) and prints the download size. Installs what is missing, then
# builds the libraries once (web/libs.sh, cached in $NW_WEB_CACHE, by default
# ~/.cache/nookwell-web) and the game in build-web/, both reused by later runs.
#   bash web/build.sh          build
#   bash web/build.sh --serve  build, then serve the site (web/serve.mjs) on this machine's network
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export NW_WEB_CACHE="${NW_WEB_CACHE:-$HOME/.cache/nookwell-web}"
JOBS="${NW_JOBS:-6}"
BUILD="$here/build-web"
SITE="$BUILD/site"

# The desktop's build tools and npm packages (the icons and line breaks come from them), then the
# browser's toolchain and the tools that pack the download.
bash scripts/install-deps.sh
PKGS=(emscripten node-acorn fonttools brotli dpkg-dev python3)
missing=()
for p in "${PKGS[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

bash web/libs.sh

mkdir -p "$BUILD"
emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNW_BUILD_TESTS=OFF \
  -DNW_BUILD_BENCH=OFF -DNW_WEB_PREFIX="$NW_WEB_CACHE/prefix" >"$BUILD/configure.log" 2>&1 ||
  { tail -40 "$BUILD/configure.log"; exit 1; }
cmake --build "$BUILD" -j"$JOBS" --target nookwell

# The Japanese font cut down to the characters the game's texts use.
FONTS="$BUILD/fonts"
mkdir -p "$FONTS"
python3 web/chars.py "$FONTS/chars.txt" content src
for weight in Regular Bold; do
  ttc=/usr/share/fonts/opentype/noto/NotoSansCJK-$weight.ttc
  out="$FONTS/NotoSansCJKjp-$weight.otf"
  if [ ! -f "$out" ] || [ "$FONTS/chars.txt" -nt "$out" ] || [ "$ttc" -nt "$out" ]; then
    # Face 0 of the collection is the Japanese one.
    pyftsubset "$ttc" --font-number=0 --text-file="$FONTS/chars.txt" --layout-features='*' \
      --no-hinting --desubroutinize --output-file="$out"
  fi
done

# The site: the page, the program, and one data package with the content, the icons and the font.
rm -rf "$SITE"
mkdir -p "$SITE/web"
cp web/index.html "$BUILD/nookwell.js" "$BUILD/nookwell.wasm" "$SITE/"
cp content/web/*.html "$SITE/web/"  # the game's own pages, opened in a new tab
python3 /usr/share/emscripten/tools/file_packager.py "$SITE/game.data" \
  --js-output="$SITE/game.data.js" \
  --preload "content@/content" "$BUILD/icons@/icons" \
  "$FONTS/NotoSansCJKjp-Regular.otf@/usr/share/fonts/opentype/noto/NotoSansCJKjp-Regular.otf" \
  "$FONTS/NotoSansCJKjp-Bold.otf@/usr/share/fonts/opentype/noto/NotoSansCJKjp-Bold.otf" \
  >/dev/null

# The page's loading bar knows the program's size and its share of the compressed download.
wasm_bytes=$(stat -c %s "$SITE/nookwell.wasm")
wasm_br=$(brotli -q 11 -c "$SITE/nookwell.wasm" | wc -c)
data_br=$(brotli -q 11 -c "$SITE/game.data" | wc -c)
share=$(awk -v w="$wasm_br" -v d="$data_br" 'BEGIN { printf "%.3f", w / (w + d) }')
sed -i "s/__NW_WASM_BYTES__/$wasm_bytes/; s/__NW_WASM_SHARE__/$share/" "$SITE/index.html"

# Every file also as brotli and gzip; the server sends what the browser accepts.
( cd "$SITE" && find . -type f ! -name '*.br' ! -name '*.gz' | while read -r f; do
    brotli -q 11 -f -o "$f.br" "$f"
    gzip -9 -k -f "$f"
  done )
raw=$(find "$SITE" -type f ! -name '*.br' ! -name '*.gz' -printf '%s\n' | awk '{s+=$1} END {print s}')
br=$(find "$SITE" -type f -name '*.br' -printf '%s\n' | awk '{s+=$1} END {print s}')
echo "web build: $SITE"
awk -v br="$br" -v raw="$raw" \
  'BEGIN { printf "download: %.2f MB compressed (brotli), %.2f MB as files\n", br / 1048576, raw / 1048576 }' 

if [ "${1:-}" = "--serve" ]; then
  exec node web/serve.mjs "$SITE"
fi
