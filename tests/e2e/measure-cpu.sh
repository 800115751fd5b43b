#!/usr/bin/env bash
# Measures the CPU time the whole show takes per 60 s, both bands running and no music (its
# folder has no _.mp3; SDL's dummy driver stands in for a sound card), under Xvfb and openbox,
# and in the same run the same figure for e2e_cpu_baseline, a plain Qt program that repaints
# two rectangles of the bands' sizes with a few lines of text every 20 and 40 ms.
#
# usage: measure-cpu.sh [SECONDS]     (default 60; the figures are scaled to 60 s)
# VP_BIN_DIR names the build's bin folder (default: build/bin of this checkout).
# The figures are user + system time from /proc/PID/stat, of the program and of the X server.
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
export VP_SOURCE_DIR=${VP_SOURCE_DIR:-$(dirname "$(dirname "$here")")}
export VP_BIN_DIR=${VP_BIN_DIR:-$VP_SOURCE_DIR/build/bin}
source "$here/lib/e2e.sh"

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds == 0)); then
  e2e_fail "usage: measure-cpu.sh [SECONDS]"
fi
for exe in vestra-promo e2e_cpu_baseline; do
  [[ -x $E2E_BIN_DIR/$exe ]] || e2e_fail "$E2E_BIN_DIR/$exe is not built"
done
ticks_per_second=$(getconf CLK_TCK)

# cpu_ticks PID: user + system time in clock ticks. The name field may hold spaces, so the
# fields are counted from its closing parenthesis.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

e2e_start_display
xserver=${E2E_PIDS[0]}

# measure NAME EXECUTABLE WINDOW-REGEX [NAME=VALUE...]: prints the CPU seconds per 60 s of
# the program and of the X server while the program runs.
measure() {
  local name=$1 exe=$2 regex=$3
  shift 3
  local folder
  folder=$(e2e_new_folder "$name")
  e2e_start_app "$folder" "$exe" "$@"
  e2e_find_window "$E2E_START_WAIT" "$regex" >/dev/null
  # Start-up (fonts, the first frames) is not what is measured.
  sleep 3
  local app0 x0 app1 x1 t0 t1
  t0=$(date +%s.%N)
  app0=$(cpu_ticks "$E2E_APP_PID")
  x0=$(cpu_ticks "$xserver")
  sleep "$seconds"
  app1=$(cpu_ticks "$E2E_APP_PID")
  x1=$(cpu_ticks "$xserver")
  t1=$(date +%s.%N)
  kill -TERM "$E2E_APP_PID"
  e2e_wait_exit 10
  awk -v name="$name" -v a=$((app1 - app0)) -v x=$((x1 - x0)) -v hz="$ticks_per_second" -v t0="$t0" -v t1="$t1" '
    BEGIN {
      wall = t1 - t0
      printf "%-18s %7.2f s CPU per 60 s (%5.1f %% of a core); X server %6.2f s per 60 s\n",
        name, a / hz * 60 / wall, a / hz / wall * 100, x / hz * 60 / wall
    }'
}

echo "CPU time over ${seconds} s of each program, scaled to 60 s ($(nproc) cores, $(uname -r)):"
measure vestra-promo "$E2E_BIN_DIR/vestra-promo" "$E2E_CAPTION_RE" SDL_AUDIODRIVER=dummy
measure baseline "$E2E_BIN_DIR/e2e_cpu_baseline" '^CPU baseline$'
