#!/usr/bin/env bash
# The show left alone for HOURS hours of faked time: the real program under Xvfb and openbox,
# its clock SPEED times faster under libfaketime, in one media mode:
#   present      all four files in its folder
#   missing      none of them: the default chime, silence, and the two pictures' error boxes
#   alternating  music and cue present; a helper takes both pictures away in every second
#                cycle and rewrites the second one in place while the show may be loading it
#
# usage: soak.sh HOURS SPEED MODE      (HOURS may be a fraction)
#   VP_BIN_DIR     folder of vestra-promo (CTest sets it)
#   VP_E2E_MEDIA   folder of the demo media (tools/demo-media/make-demo-media.sh)
#
# One line per faked hour (more often in runs shorter than six hours): resident memory,
# private dirty memory, open file descriptors, threads and top-level windows of the program,
# and the cycles counted against the faked clock. The program's sound goes to SDL's disk
# driver, into a FIFO that is drained; each device the program opens opens the FIFO once:
# the music's at start-up, the cue's at tick 119 of every cycle. So a cycle is counted from
# outside, when it plays its cue.
#
# Fails when, after the first faked hour, resident or private dirty memory grows by more
# than 2 MB, or descriptors, threads or windows grow at all; when more than two boxes are
# open; when a cue comes earlier than the faked clock allows (ticks running ahead); when no
# cue comes for three cycles (the show stopped); or when the program ends.
VP_SOURCE_DIR=${VP_SOURCE_DIR:-$(dirname "$(dirname "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")")")}
export VP_SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/e2e.sh"

if (($# != 3)); then
  echo "usage: $(basename "$0") HOURS SPEED MODE (present, missing or alternating)" >&2
  exit 2
fi
hours=$1 speed=$2 mode=$3
case $mode in present | missing | alternating) ;; *) e2e_fail "unknown mode '$mode'" ;; esac
awk -v h="$hours" -v s="$speed" 'BEGIN { exit !(h > 0 && s >= 1) }' || e2e_fail "HOURS must be > 0 and SPEED >= 1"

e2e_require wmctrl inotifywait
e2e_use_faketime "$speed"
e2e_start_display

folder=$(e2e_new_folder show)
case $mode in
  present) e2e_copy_media "$folder" _.mp3 2pip.wav "$E2E_FIRST_PICTURE" "$E2E_SECOND_PICTURE" ;;
  alternating)
    e2e_copy_media "$folder" _.mp3 2pip.wav "$E2E_FIRST_PICTURE" "$E2E_SECOND_PICTURE"
    spare=$(e2e_new_folder spare)
    cp "$folder/$E2E_FIRST_PICTURE" "$folder/$E2E_SECOND_PICTURE" "$spare/" ;;
  missing) ;;
esac

# Faked seconds between two lines, and the faked time from which the figures must hold.
step=$(awk -v h="$hours" 'BEGIN { s = h * 3600 / 6; if (s > 3600) s = 3600; printf "%d", s }')
settled=$(awk -v h="$hours" 'BEGIN { s = h * 3600 / 3; if (s > 3600) s = 3600; printf "%d", s }')
total=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
((step >= 1)) || e2e_fail "HOURS is too short"

# The sound's FIFO, held open for reading and writing here so that no open of it ever
# blocks and the drain never sees its end.
fifo=$E2E_TMP/sound.fifo
cues=$E2E_TMP/opens.log
mkfifo "$fifo"
exec 3<>"$fifo"
cat <&3 >/dev/null &
E2E_PIDS+=($!)
: >"$cues"
# inotifywait reports each open of the FIFO; a loop of this shell stamps each with the time.
events=$E2E_TMP/events.fifo
mkfifo "$events"
inotifywait -q -m -e open --format x "$fifo" >"$events" &
E2E_PIDS+=($!)
(while read -r _; do date +%s.%N >>"$cues"; done <"$events") &
E2E_PIDS+=($!)
# Opening the FIFO once ourselves shows when the watch is in place.
watch_ready() { exec 4>"$fifo"; exec 4>&-; [[ -s $cues ]]; }
e2e_poll 10 watch_ready || e2e_fail "inotifywait reports no open of the FIFO"
sleep 0.5
: >"$cues"

launched=$(date +%s.%N)
e2e_start_show "$folder" "${E2E_FAKE[@]}" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$fifo"
pid=$E2E_APP_PID

# faked seconds since the launch at real time $1 (default now)
faked_at() { awk -v a="$launched" -v b="${1:-$(date +%s.%N)}" -v r="$speed" 'BEGIN { printf "%d", (b - a) * r }'; }

# ---- the helper of the alternating mode -----------------------------------------------------
# Driven by the cues: 11 ticks after one the second picture loads, so it is rewritten in
# place in four pieces from tick 128 to about tick 133; at tick 140 both pictures are taken
# away for the next cycle, or brought back, in turn.
rewrite_slowly() {
  local file=$1 source=$2 size piece i
  size=$(stat -c %s "$source")
  piece=$(((size + 3) / 4))
  : >"$file"
  for ((i = 0; i < 4; i++)); do
    dd if="$source" bs="$piece" skip="$i" count=1 status=none >>"$file"
    sleep "$(awk -v r="$speed" 'BEGIN { printf "%.3f", 1.2 / r }')"
  done
}
alternate() {
  local seen=1 opens at
  while :; do
    mapfile -t opens <"$cues"
    if ((${#opens[@]} <= seen)); then
      sleep 0.05
      continue
    fi
    seen=$((seen + 1))
    at=${opens[seen - 1]}
    sleep "$(awk -v a="$at" -v now="$(date +%s.%N)" -v r="$speed" 'BEGIN { d = a + 9 / r - now; printf "%.3f", (d > 0 ? d : 0) }')"
    if [[ -f $folder/$E2E_SECOND_PICTURE ]]; then
      rewrite_slowly "$folder/$E2E_SECOND_PICTURE" "$spare/$E2E_SECOND_PICTURE"
    fi
    sleep "$(awk -v a="$at" -v now="$(date +%s.%N)" -v r="$speed" 'BEGIN { d = a + 21 / r - now; printf "%.3f", (d > 0 ? d : 0) }')"
    if ((seen % 2 == 0)); then
      rm -f "$folder/$E2E_FIRST_PICTURE" "$folder/$E2E_SECOND_PICTURE"
    else
      cp "$spare/$E2E_FIRST_PICTURE" "$spare/$E2E_SECOND_PICTURE" "$folder/"
    fi
  done
}
if [[ $mode == alternating ]]; then
  alternate &
  E2E_PIDS+=($!)
fi

# ---- the figures ----------------------------------------------------------------------------
figure_failed=0
soak_fail() {
  printf 'FAIL: %s\n' "$*" >&2
  figure_failed=1
}

# Descriptors, threads and windows as the least of three readings a moment apart: a cue
# that is playing holds a device, a thread and a file for a moment.
least_of_three() {
  local i v least=''
  for i in 1 2 3; do
    v=$("$@")
    [[ -z $least ]] || ((v >= least)) || least=$v
    [[ -n $least ]] || least=$v
    sleep 0.2
  done
  echo "$least"
}
count_fds() { find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l; }
count_threads() { awk '/^Threads:/ { print $2 }' "/proc/$pid/status"; }
count_windows() { wmctrl -lp 2>/dev/null | awk -v p="$pid" '$3 == p' | wc -l; }

# Cues so far, the cycles they stand for, and the checks on their times: cue k is tick
# 119 + 165 (k - 1), which may not come before that many faked seconds since the first
# cue (tick 119) allow, nor before 119 + 165 (k - 1) since the launch.
checked_cues=0
first_cue=''
check_cues() {
  local opens k at since tolerance
  mapfile -t opens <"$cues"
  # the first open is the music's device at start-up
  for ((k = checked_cues + 1; k < ${#opens[@]}; k++)); do
    at=${opens[k]}
    [[ -n $first_cue ]] || first_cue=$at
    since=$(awk -v a="$first_cue" -v b="$at" -v r="$speed" 'BEGIN { printf "%.1f", (b - a) * r }')
    tolerance=$(awk -v r="$speed" 'BEGIN { printf "%.1f", 0.3 * r + 1 }')
    awk -v s="$since" -v k="$k" -v t="$tolerance" 'BEGIN { exit !(s + t >= 165 * (k - 1)) }' ||
      soak_fail "cue $k came ${since} faked seconds after the first: ticks ran ahead of the clock (tick $((119 + 165 * (k - 1))))"
    (($(faked_at "$at") >= 119 + 165 * (k - 1))) ||
      soak_fail "cue $k came $(faked_at "$at") faked seconds after the launch, before tick $((119 + 165 * (k - 1)))"
  done
  checked_cues=$((${#opens[@]} > 0 ? ${#opens[@]} - 1 : 0))
  last_cue_at=${opens[-1]:-$launched}
}

printf '%7s %9s %9s %5s %7s %7s %7s %8s %8s\n' hour rss_kB dirty_kB fds threads windows cycles ticks clock_s
base_rss='' base_dirty='' base_fds='' base_threads='' base_windows=''
next=$step
while ((next <= total)); do
  # sleep until the faked time of the next line
  sleep "$(awk -v a="$launched" -v n="$next" -v r="$speed" -v now="$(date +%s.%N)" 'BEGIN { d = a + n / r - now; printf "%.3f", (d > 0 ? d : 0) }')"
  e2e_app_running || e2e_fail "the program ended after $(faked_at) faked seconds"
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  dirty=$(awk '/^Private_Dirty:/ { print $2 }' "/proc/$pid/smaps_rollup")
  fds=$(least_of_three count_fds)
  threads=$(least_of_three count_threads)
  windows=$(least_of_three count_windows)
  check_cues
  ticks=$((checked_cues > 0 ? 119 + 165 * (checked_cues - 1) : 0))
  clock=$(faked_at "$last_cue_at")
  printf '%7.2f %9d %9d %5d %7d %7d %7d %8d %8d\n' "$(awk -v n="$next" 'BEGIN { print n / 3600 }')" \
    "$rss" "$dirty" "$fds" "$threads" "$windows" "$checked_cues" "$ticks" "$clock"

  ((windows <= 3)) || soak_fail "$((windows - 1)) boxes open at hour $next s"
  (($(faked_at) - $(faked_at "$last_cue_at") < 3 * 165 + 119)) ||
    soak_fail "no cue for $(($(faked_at) - $(faked_at "$last_cue_at"))) faked seconds: the show stopped"
  if ((next >= settled)); then
    if [[ -z $base_rss ]]; then
      base_rss=$rss base_dirty=$dirty base_fds=$fds base_threads=$threads base_windows=$windows
    else
      ((rss - base_rss <= 2048)) || soak_fail "resident memory grew from $base_rss kB to $rss kB"
      ((dirty - base_dirty <= 2048)) || soak_fail "private dirty memory grew from $base_dirty kB to $dirty kB"
      ((fds <= base_fds)) || soak_fail "open descriptors grew from $base_fds to $fds"
      ((threads <= base_threads)) || soak_fail "threads grew from $base_threads to $threads"
      ((windows <= base_windows)) || soak_fail "windows grew from $base_windows to $windows"
    fi
  fi
  next=$((next + step))
done

((checked_cues > 0)) || soak_fail "no cue at all in $total faked seconds"
((figure_failed == 0)) || e2e_fail "the show did not hold up for $hours faked hours in mode $mode"
e2e_log "$hours faked hours at x$speed in mode $mode: figures steady, $checked_cues cycles"
