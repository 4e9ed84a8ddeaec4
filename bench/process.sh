#!/usr/bin/env bash
# Whole-process figures of a built game: start-up time and peak resident memory.
#   bench/process.sh [ROOST] [RUNS]   (default build/release/src/roost, 3 runs of each)
# Rows:
#   start          wall time of `--headless --frames 1` for a new player (ms; min/median/max of
#                  RUNS x 5 runs)
#   window-game    peak memory (MiB, as /usr/bin/time -v reports it) of the full game in a
#                  1080x1920 window for 30 s (1800 frames) for a player at level 10
#   window-level   peak memory of `--test-level 1 --frames 900` in a 1080x1920 window
#   autoplay       peak memory of `--headless --autoplay 300`
# The window rows run under Xvfb (xvfb-run) when there is no display. Pin the whole script to a
# core for steadier times: taskset -c 3 bench/process.sh
set -euo pipefail
roost="$(realpath "${1:-build/release/src/roost}")"
runs="${2:-3}"
[[ -x "$roost" ]] || { echo "usage: bench/process.sh [ROOST] [RUNS]  ($roost is not executable)" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

player() {  # player DIR: a fresh data folder with no consent popup and no interstitials
  rm -rf "$1"
  mkdir -p "$1"
  echo '{"enable_gdpr": "false", "inter_frequency": "1000000000"}' >"$1/remote_config.json"
}

peak() {  # peak COMMAND...: prints the peak resident memory in MiB
  /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1 || {
    echo "bench/process.sh: failed: $*" >&2
    tail -5 "$work/out.txt" >&2
    exit 1
  }
  awk '/Maximum resident set size/ { printf "%.1f", $6 / 1024 }' "$work/time.txt"
}

# The window rows run on the display, or on a virtual one.
window=()
[[ -n "${DISPLAY:-}" ]] || window=(xvfb-run -a -s "-screen 0 1200x2000x24")

range() {  # range VALUES...: min / median / max
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

starts=()
for ((i = 0; i < runs * 5; i++)); do
  player "$work/start"
  t0=$(date +%s%N)
  "$roost" --headless --frames 1 --data-dir "$work/start" >/dev/null 2>&1
  t1=$(date +%s%N)
  starts+=("$(( (t1 - t0) / 1000000 ))")
done
echo "start         $(range "${starts[@]}") ms   (--headless --frames 1, new player)"

player "$work/level10"
"$roost" --headless --autoplay 9 --data-dir "$work/level10" >/dev/null 2>&1
game=() level=() auto=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$work/game"
  cp -r "$work/level10" "$work/game"
  game+=("$(peak "${window[@]}" "$roost" --size 1080x1920 --data-dir "$work/game" --frames 1800)")
  player "$work/level"
  level+=("$(peak "${window[@]}" "$roost" --size 1080x1920 --data-dir "$work/level" --test-level 1 --frames 900)")
  player "$work/auto"
  auto+=("$(peak "$roost" --headless --data-dir "$work/auto" --autoplay 300)")
done
echo "window-game   $(range "${game[@]}") MiB   (1080x1920 window, level 10 player, 30 s)"
echo "window-level  $(range "${level[@]}") MiB   (--test-level 1 --frames 900, 1080x1920 window)"
echo "autoplay      $(range "${auto[@]}") MiB   (--headless --autoplay 300)"
