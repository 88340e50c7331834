#!/usr/bin/env bash
# Builds the libraries the game needs for the browser (WebAssembly, with Debian's emscripten) from
# Debian's own source packages, at the versions the desktop build links against. Each library is
# built once into $NW_WEB_CACHE/prefix; a library whose version changes is built again.
# Used by web/build.sh; on its own: bash web/libs.sh
set -euo pipefail
CACHE="${NW_WEB_CACHE:-$HOME/.cache/nookwell-web}"
JOBS="${NW_JOBS:-6}"
PREFIX="$CACHE/prefix"
SRC="$CACHE/src"
mkdir -p "$PREFIX" "$SRC" "$CACHE/build"
# Debian's emscripten runs its JavaScript tools with node, which finds Debian's node-acorn there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Debian's source packages are fetched with apt-get source: that needs a deb-src entry for the
# suites the machine already uses.
ensure_deb_src() {
  if apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1 &&
     [ -n "$(apt-get source --print-uris -qq libsdl2 2>/dev/null)" ]; then return; fi
  local list=/etc/apt/sources.list.d/nookwell-web-src.sources
  echo "adding deb-src entries ($list)"
  . /etc/os-release
  $SUDO tee "$list" >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME $VERSION_CODENAME-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $VERSION_CODENAME-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  $SUDO apt-get update -qq
}

# "source=version" of the source package that built an installed -dev package.
pinned() {
  dpkg-query -W -f '${source:Package}=${source:Version}' "$1"
}

# Fetches and unpacks one source package (Debian's patches applied); prints its folder.
unpack() {
  local pkgver="$1" name="${1%%=*}" version="${1#*=}"
  local upstream="${version#*:}"
  upstream="${upstream%-*}"
  local dir="$SRC/$name-$upstream"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    (cd "$SRC" && apt-get source -qq --download-only "$pkgver" >/dev/null 2>&1 ||
       { echo "apt-get source $pkgver failed" >&2; exit 1; })
    local dsc
    dsc="$(ls "$SRC/${name}_${version#*:}.dsc")"
    (cd "$SRC" && dpkg-source -x "$dsc" "$dir" >/dev/null)
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Runs emcmake cmake + build + install for one library unless the same version is built.
cmake_lib() {
  local dev="$1"
  shift
  local pkgver dir stamp
  pkgver="$(pinned "$dev")"
  stamp="$PREFIX/.built-${pkgver%%=*}"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$pkgver" ]; then return; fi
  dir="$(unpack "$pkgver")"
  echo "building $pkgver for the browser"
  local bld="$CACHE/build/${pkgver%%=*}"
  rm -rf "$bld"
  emcmake cmake -S "$dir" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" "$@" >"$bld.log" 2>&1 ||
    { tail -30 "$bld.log"; exit 1; }
  cmake --build "$bld" -j"$JOBS" >>"$bld.log" 2>&1 || { tail -30 "$bld.log"; exit 1; }
  cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -30 "$bld.log"; exit 1; }
  echo "$pkgver" >"$stamp"
}

# SQLite: Debian ships its full source tree; its own make writes the single-file form, which
# emcc then compiles.
sqlite_lib() {
  local pkgver dir stamp
  pkgver="$(pinned libsqlite3-dev)"
  stamp="$PREFIX/.built-${pkgver%%=*}"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$pkgver" ]; then return; fi
  dir="$(unpack "$pkgver")"
  echo "building $pkgver for the browser"
  local bld="$CACHE/build/sqlite3"
  rm -rf "$bld" && mkdir -p "$bld"
  (cd "$bld" && "$dir/configure" --disable-tcl >"$bld.log" 2>&1 &&
     make sqlite3.c >>"$bld.log" 2>&1) || { tail -30 "$bld.log"; exit 1; }
  emcc -O2 -c "$bld/sqlite3.c" -o "$bld/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$bld.log" 2>&1 ||
    { tail -30 "$bld.log"; exit 1; }
  mkdir -p "$PREFIX/lib" "$PREFIX/include" "$PREFIX/lib/pkgconfig"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$bld/sqlite3.o"
  cp "$bld/sqlite3.h" "$bld/sqlite3ext.h" "$PREFIX/include/"
  echo "$pkgver" >"$stamp"
}

ensure_deb_src
# Order matters: each library finds the ones before it in $PREFIX.
cmake_lib libsdl2-dev -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF
cmake_lib libfreetype-dev -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib libharfbuzz-dev -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
  -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF
cmake_lib libsdl2-ttf-dev -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
cmake_lib libsdl2-image-dev -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF
cmake_lib libsdl2-mixer-dev -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_CMD=OFF
# yaml-cpp reports bad content by throwing: it is built with exceptions that the game catches.
cmake_lib libyaml-cpp-dev -DCMAKE_CXX_FLAGS="-O2 -fexceptions" -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF \
  -DYAML_CPP_BUILD_CONTRIB=OFF
sqlite_lib
# nlohmann-json is headers only: Debian's own, the one the desktop build uses.
mkdir -p "$PREFIX/include"
rm -rf "$PREFIX/include/nlohmann"
cp -r /usr/include/nlohmann "$PREFIX/include/"
echo "web libraries ready in $PREFIX"
