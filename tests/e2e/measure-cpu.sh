#!/usr/bin/env bash
# Measures what the show costs in its steady state next to two baselines, in one run under
# Xvfb and openbox: e2e_sdl_baseline, a lean SDL2 program that copies pre-drawn images, and
# e2e_cpu_baseline, a plain Qt program that draws its text per step. All three play the demo
# media's _.mp3 in a loop through SDL's disk driver into a pipe that is drained and discarded
# (paced in real time, as a sound card would be). The programs take turns, ROUNDS times, so that the load of other jobs
# on the machine falls on all of them alike; the figures are the medians over the rounds:
#   CPU      user + system time of the whole process (all its threads), % of one core
#   wake/s   voluntary context switches of the main thread per second: how often it sleeps
#   peak RSS VmHWM when the run ends, start-up included
#   dirty    private dirty memory (smaps_rollup) when the run ends
#   X CPU    the X server's CPU time meanwhile, % of one core
#
# usage: measure-cpu.sh [SECONDS [ROUNDS]] [--also LABEL EXECUTABLE [NAME=VALUE...] --]...
#   SECONDS  measured per run, after a warm-up of VP_MEASURE_WARMUP seconds (default 10;
#            start-up, fonts and the first frames are not what is measured); default 60
#   ROUNDS   default 3
#   --also   one more program in every round, e.g. another build of the show or the show
#            with an environment: --also glib build/bin/vestra-promo QT_NO_GLIB= --
# VP_BIN_DIR names the build's bin folder (default: build/bin of this checkout);
# VP_E2E_MEDIA the demo media (default: build/e2e-media; the e2e_demo_media test makes it).
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
export VP_SOURCE_DIR=${VP_SOURCE_DIR:-$(dirname "$(dirname "$here")")}
export VP_BIN_DIR=${VP_BIN_DIR:-$VP_SOURCE_DIR/build/bin}
export VP_E2E_MEDIA=${VP_E2E_MEDIA:-$(dirname "$VP_BIN_DIR")/e2e-media}
source "$here/lib/e2e.sh"

usage() { e2e_fail "usage: measure-cpu.sh [SECONDS [ROUNDS]] [--also LABEL EXECUTABLE [NAME=VALUE...] --]..."; }

seconds=60
rounds=3
warmup=${VP_MEASURE_WARMUP:-10}
positional=()
# Each program: a label, an executable, a window name and its environment, one string each.
labels=(vestra-promo sdl-baseline qt-baseline)
exes=("$E2E_BIN_DIR/vestra-promo" "$E2E_BIN_DIR/e2e_sdl_baseline" "$E2E_BIN_DIR/e2e_cpu_baseline")
windows=("$E2E_CAPTION_RE" '^SDL baseline$' '^CPU baseline$')
envs=('' '' '')
args=('' "$E2E_SOURCE_DIR/assets/banner.bmp $E2E_SOURCE_DIR/assets/LMDScrollText4.lines $E2E_SOURCE_DIR/assets/LMDScrollText3.lines" '')
while (($#)); do
  if [[ $1 == --also ]]; then
    (($# >= 3)) || usage
    labels+=("$2")
    exes+=("$(readlink -f "$3")")
    windows+=("$E2E_CAPTION_RE")
    shift 3
    extra=()
    while (($#)) && [[ $1 != -- ]]; do
      [[ $1 == *=* ]] || usage
      extra+=("$1")
      shift
    done
    (($#)) && shift
    envs+=("${extra[*]}")
    args+=('')
  else
    positional+=("$1")
    shift
  fi
done
((${#positional[@]} <= 2)) || usage
seconds=${positional[0]:-$seconds}
rounds=${positional[1]:-$rounds}
for n in "$seconds" "$rounds" "$warmup"; do
  [[ $n =~ ^[0-9]+$ ]] || usage
done
((seconds > 0 && rounds > 0)) || usage
for exe in "${exes[@]}"; do
  [[ -x $exe ]] || e2e_fail "$exe is not built"
done
for media in _.mp3 2pip.wav vestra_pallete_orlim9.bmp vestra_Flyer_Blue_Green_worldLOGO.bmp; do
  [[ -f $VP_E2E_MEDIA/$media ]] || e2e_fail "$VP_E2E_MEDIA/$media is missing: run tools/demo-media/make-demo-media.sh $VP_E2E_MEDIA"
done
ticks_per_second=$(getconf CLK_TCK)

# cpu_ticks PID: user + system time in clock ticks of all the process's threads. The name
# field may hold spaces, so the fields are counted from its closing parenthesis.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

# status_kb PID FIELD: a field of /proc/PID/status, such as VmHWM, in kB.
status_kb() { awk -v f="$2:" '$1 == f { print $2 }' "/proc/$1/status"; }

# wakeups PID: how often the main thread has gone to sleep of its own accord.
wakeups() { awk '$1 == "voluntary_ctxt_switches:" { print $2 }' "/proc/$1/task/$1/status"; }

private_dirty_kb() { awk '$1 == "Private_Dirty:" { print $2 }' "/proc/$1/smaps_rollup"; }

e2e_start_display
xserver=${E2E_PIDS[0]}
results=$E2E_TMP/results

# SDL 2.32's disk driver writes only to a regular file or a pipe (it refuses /dev/null): a pipe
# that one reader drains for every program in turn. The reader holds the pipe open for writing
# too, so it never sees the end of it between two programs.
sink=$E2E_TMP/audio-sink
mkfifo "$sink"
cat <>"$sink" >/dev/null &
E2E_PIDS+=($!)

# measure INDEX ROUND: one run of program INDEX; appends "LABEL CPU% WAKE/s RSS-kB DIRTY-kB
# XCPU%" to the results.
measure() {
  local i=$1 round=$2
  local folder
  folder=$(e2e_new_folder "${labels[i]}-$round")
  # The whole demo media, not only the music: a run long enough to reach the show's cycle
  # swaps the picture and plays the cue, and a missing file would measure an error box instead.
  cp "$VP_E2E_MEDIA"/* "$folder/"
  local env=()
  read -r -a env <<<"${envs[i]}"
  local argv=()
  read -r -a argv <<<"${args[i]}"
  E2E_APP_LOG=$E2E_TMP/${labels[i]}-$round.log
  (cd "$folder" && exec env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sink" \
    ${env[@]+"${env[@]}"} "${exes[i]}" ${argv[@]+"${argv[@]}"}) >"$E2E_APP_LOG" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
  e2e_find_window "$E2E_START_WAIT" "${windows[i]}" >/dev/null
  sleep "$warmup"
  e2e_app_running || e2e_fail "${labels[i]} ended during its warm-up"
  local app0 x0 w0 t0 app1 x1 w1 t1 rss dirty
  t0=$(date +%s.%N)
  app0=$(cpu_ticks "$E2E_APP_PID")
  w0=$(wakeups "$E2E_APP_PID")
  x0=$(cpu_ticks "$xserver")
  sleep "$seconds"
  app1=$(cpu_ticks "$E2E_APP_PID")
  w1=$(wakeups "$E2E_APP_PID")
  x1=$(cpu_ticks "$xserver")
  t1=$(date +%s.%N)
  rss=$(status_kb "$E2E_APP_PID" VmHWM)
  dirty=$(private_dirty_kb "$E2E_APP_PID")
  kill -TERM "$E2E_APP_PID"
  e2e_wait_exit 10
  awk -v name="${labels[i]}" -v a=$((app1 - app0)) -v x=$((x1 - x0)) -v w=$((w1 - w0)) -v hz="$ticks_per_second" \
    -v t0="$t0" -v t1="$t1" -v rss="$rss" -v dirty="$dirty" '
    BEGIN {
      wall = t1 - t0
      printf "%s %.3f %.1f %d %d %.3f\n", name, a / hz / wall * 100, w / wall, rss, dirty, x / hz / wall * 100
    }' | tee -a "$results" | awk -v r="$round" '{ printf "  round %d  %-16s CPU %6.2f %%  wake/s %6.1f  peak RSS %6.1f MB  dirty %5.1f MB  X CPU %5.2f %%\n", r, $1, $2, $3, $4 / 1024, $5 / 1024, $6 }'
}

echo "${rounds} rounds of ${seconds} s after ${warmup} s of warm-up ($(nproc) cores, $(uname -r)):"
for ((round = 1; round <= rounds; round++)); do
  for i in "${!labels[@]}"; do
    measure "$i" "$round"
  done
done

# The medians per program, and each program next to the lean SDL2 and the plain Qt baselines.
echo "medians:"
awk -v order="${labels[*]}" '
  function median(label, col,    n, i, j, t, v) {
    n = 0
    for (i = 1; i <= count[label]; i++) v[++n] = value[label, i, col]
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  { k = ++count[$1]; for (c = 2; c <= 6; c++) value[$1, k, c] = $c }
  END {
    n = split(order, names, " ")
    for (i = 1; i <= n; i++) for (c = 2; c <= 6; c++) m[names[i], c] = median(names[i], c)
    printf "  %-16s %8s %8s %10s %9s %7s   %-27s %s\n", "", "CPU %", "wake/s", "peak RSS", "dirty", "X CPU %", "vs sdl-baseline (CPU wake RSS dirty)", "vs qt-baseline"
    for (i = 1; i <= n; i++) {
      s = names[i]
      printf "  %-16s %8.2f %8.1f %7.1f MB %6.1f MB %7.2f", s, m[s, 2], m[s, 3], m[s, 4] / 1024, m[s, 5] / 1024, m[s, 6]
      for (b = 0; b < 2; b++) {
        base = b ? "qt-baseline" : "sdl-baseline"
        printf "   "
        for (c = 2; c <= 5; c++) printf " %5.2f", m[base, c] ? m[s, c] / m[base, c] : 0
      }
      printf "\n"
    }
  }' "$results"
