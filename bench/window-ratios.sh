#!/usr/bin/env bash
# The game's window against the least an SDL2 window does (bench/MinimalSdl.c), measured in the
# same run on one virtual display and printed as ratios:
#   start     time from exec until the first frame is shown (median of 7, the two programs in
#             turn), and from exec until a run of that one frame has quit
#   still     CPU per display frame on the house left alone: a run of 14 seconds less one of 4
#             (so the start and its pictures, rasterised on workers, are left out), against the
#             minimal loop's measured the same way (median of 3)
#   longest   the longest frame of the first-stretch play script in the window (the time the
#             script spends writing its shots left out), beside the minimal window's meanwhile
#   memory    peak RSS over that script, against the minimal window's over 10 seconds
#   headless  the same script without a window, with its shots: game seconds per second
# Usage: bash bench/window-ratios.sh [release build dir]   (default: build-rel, built if missing)
# NW_BENCH_KEEP=FILE keeps the first stretch's frame stats (the long frames and where their time
# went, see NW_FRAME_STATS in src/platform/sdl/SdlApp.cpp), NW_BENCH_KEEP_STILL=FILE the still
# house's (its 14 s run).
# NW_BENCH_ONLY=start,longest,memory,still,headless (any of them, comma separated) measures only
# those, for a quick look at one figure; the still house alone gets its save from the first
# stretch played headless without its shots' pictures kept.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$here/build-rel}")"
if [ ! -x "$build/nookwell" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNW_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" --target nookwell
fi
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
gcc -O2 "$here/bench/MinimalSdl.c" $(pkg-config --cflags --libs sdl2) -o "$work/minimal"
# A display of its own (a second bench at once must not share it, nor lose it when the other
# ends).
for n in $(shuf -i 200-999 -n 50); do [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }; done
Xvfb "$display" -screen 0 1080x1920x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
kill -0 "$xvfb" || { echo "Xvfb did not start on $display"; exit 1; }
export DISPLAY="$display"
game() { "$build/nookwell" --save-dir "$work/save-$1" "${@:2}" >/dev/null 2>&1; }

only="${NW_BENCH_ONLY:-}"
want() { [ -z "$only" ] || [[ ",$only," == *",$1,"* ]]; }
for m in ${only//,/ }; do
  case "$m" in start | longest | memory | still | headless) ;;
    *) echo "NW_BENCH_ONLY: no measure \"$m\" (start, longest, memory, still, headless)"; exit 2 ;;
  esac
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ms() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N); echo $(((t1 - t0) / 1000000)); }
# Milliseconds from exec to the first frame shown, then to the end of the run: "FIRST RUN".
startOf() {
  local t0 t1
  rm -f "$work/first"
  t0=$(date +%s%N)
  NW_FIRST_FRAME="$work/first" "$@" >/dev/null 2>&1 || true
  t1=$(date +%s%N)
  echo "$((($(cat "$work/first" 2>/dev/null || echo "$t1") - t0) / 1000000)) $(((t1 - t0) / 1000000))"
}
if want start; then
  for i in 1 2 3 4 5 6 7; do
    startOf "$work/minimal" 0 >>"$work/start.minimal"
    startOf game "start$i" --seconds 0.001 >>"$work/start.game"
  done
  startMin=$(awk '{print $1}' "$work/start.minimal" | median)
  startGame=$(awk '{print $1}' "$work/start.game" | median)
  runMin=$(awk '{print $2}' "$work/start.minimal" | median)
  runGame=$(awk '{print $2}' "$work/start.game" | median)
  awk -v sm="$startMin" -v sg="$startGame" -v um="$runMin" -v ug="$runGame" 'BEGIN {
    printf "start    first frame: game %d ms, minimal %d ms: %.2fx (to the end of the run: %d ms, %d ms: %.2fx)\n",
           sg, sm, sg / sm, ug, um, ug / um
  }' >>"$work/report"
fi

# The script's pictures go to the folder it runs in. The minimal window runs meanwhile: its own
# longest frame tells what the machine's load alone does to a frame.
if want longest || want memory; then
  "$work/minimal" 900 >"$work/minimal-frames.txt" 2>/dev/null &
  minimalRun=$!
  (cd "$work" && NW_FRAME_STATS="$work/stretch.txt" /usr/bin/time -f "%M" -o "$work/stretch.rss" \
    "$build/nookwell" --seed 1 --save-dir "$work/save-stretch" \
    --script "$here/tools/play/first-stretch.txt" --seconds 900 >/dev/null 2>&1 || true)
  kill -TERM "$minimalRun" 2>/dev/null || true  # it may have stopped already
  wait "$minimalRun" || true
  if [ -n "${NW_BENCH_KEEP:-}" ]; then cp "$work/stretch.txt" "$NW_BENCH_KEEP"; fi
fi
if want longest; then
  awk -v ol="$(grep -c '^long' "$work/stretch.txt" || true)" \
      -v ml="$(awk '{print $4}' "$work/minimal-frames.txt")" \
      -v mo="$(awk '{print $6}' "$work/minimal-frames.txt")" 'NR == 1 {
    printf "longest  frame of the first stretch: %.1f ms (%d frames over 50 ms); minimal meanwhile %.1f ms (%d)\n",
           $6, ol, ml, mo
  }' "$work/stretch.txt" >>"$work/report"
fi
if want memory; then
  /usr/bin/time -f "%M" -o "$work/minimal.rss" "$work/minimal" 10 >/dev/null
  awk -v rg="$(cat "$work/stretch.rss")" -v rm="$(cat "$work/minimal.rss")" \
      -v pp="$(awk 'NR == 1 {print $8}' "$work/stretch.txt")" 'BEGIN {
    printf "memory   game %.0f MB, minimal %.0f MB: %.2fx (picture textures at most %.0f MB)\n",
           rg / 1024, rm / 1024, rg / rm, pp
  }' >>"$work/report"
fi
if want headless; then
  mkdir -p "$work/headless"
  t0=$(date +%s%N)
  (cd "$work/headless" && "$build/nookwell" --headless --seed 1 --save-dir "$work/save-headless" \
    --script "$here/tools/play/first-stretch.txt" --seconds 900 >"$work/headless.out" 2>/dev/null || true)
  t1=$(date +%s%N)
  # The game seconds it played, from the line it prints at the end of the script.
  awk -v hm="$(((t1 - t0) / 1000000))" '/ s of game time / {sub(/ s of game time .*/, ""); g = $NF} END {
    printf "headless %.0f game seconds in %.1f s with its shots: %.0fx real time\n", g, hm / 1000,
           g / (hm / 1000)
  }' "$work/headless.out" >>"$work/report"
fi

# The still house: the save the first stretch left, without a tap.
if want still; then
  if [ ! -d "$work/save-stretch" ]; then
    mkdir -p "$work/stretch-shots"
    (cd "$work/stretch-shots" && "$build/nookwell" --headless --seed 1 --save-dir "$work/save-stretch" \
      --script "$here/tools/play/first-stretch.txt" --seconds 900 >/dev/null 2>&1 || true)
  fi
  cpuOf() { /usr/bin/time -f "%U %S" -o "$work/cpu" "$@" >/dev/null 2>&1 || true; awk '{print $1 + $2}' "$work/cpu"; }
  still() {
    rm -rf "$work/save-still"
    cp -r "$work/save-stretch" "$work/save-still"
    NW_FRAME_STATS="$work/still.txt" cpuOf "$build/nookwell" --save-dir "$work/save-still" --scene Game --seconds "$1"
  }
  for i in 1 2 3; do
    short=$(still 4)
    echo "$(still 14) $short" | awk '{print $1 - $2}' >>"$work/still.game"  # still.txt: the 14 s run
    short=$(cpuOf "$work/minimal" 4)
    echo "$(cpuOf "$work/minimal" 14) $short" | awk '{print $1 - $2}' >>"$work/still.minimal"
  done
  if [ -n "${NW_BENCH_KEEP_STILL:-}" ]; then cp "$work/still.txt" "$NW_BENCH_KEEP_STILL"; fi
  awk -v cg="$(median <"$work/still.game")" -v cm="$(median <"$work/still.minimal")" 'NR == 1 {
    printf "still    game %.2f ms a display frame (%d frames in its 14 s, %d drawn), minimal %.2f ms: %.2fx\n",
           cg * 1000 / 600, $2, $4, cm * 1000 / 600, cg / cm
  }' "$work/still.txt" >>"$work/report"
fi

cat "$work/report"
