#!/usr/bin/env bash
# The sound server restarted COUNT times under the show, which plays its media ten times
# faster under libfaketime: a private PulseAudio, stopped, left away for a moment and started
# again. One line per restart: how long the music's sink input took to come back, and the
# program's resident and private dirty memory, descriptors and threads.
#
# usage: restarts.sh COUNT      (VP_BIN_DIR and VP_E2E_MEDIA as for soak.sh)
#
# Fails when a sink input is not back within 5 s of the server, when after the last restart
# resident or private dirty memory has grown by more than 2 MB since the tenth or descriptors
# or threads have grown at all, or when the program ends. The first cycle's pictures load
# before the tenth.
VP_SOURCE_DIR=${VP_SOURCE_DIR:-$(dirname "$(dirname "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")")")}
export VP_SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib/e2e.sh"

if (($# != 1)) || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $(basename "$0") COUNT" >&2
  exit 2
fi
count=$1

e2e_use_faketime 10
e2e_start_display
e2e_pulse_setup
e2e_pulse_start
folder=$(e2e_new_folder show)
e2e_copy_media "$folder" _.mp3 2pip.wav "$E2E_FIRST_PICTURE" "$E2E_SECOND_PICTURE"
e2e_start_show "$folder" "${E2E_FAKE[@]}" SDL_AUDIODRIVER=pulseaudio
pid=$E2E_APP_PID
e2e_poll 10 e2e_has_sink_inputs 1 || e2e_fail "the show has no sink input"

# The least of five readings over a second, taken once no cue plays: a cue holds a device,
# its thread and its connection to the server for the 0.5 s it plays at the server's real
# pace, and the next may begin during the readings.
least_of_five() {
  local v least=''
  for _ in 1 2 3 4 5; do
    v=$("$@")
    if [[ -z $least ]] || ((v < least)); then least=$v; fi
    sleep 0.25
  done
  echo "$least"
}
count_fds() { find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l; }
count_threads() { awk '/^Threads:/ { print $2 }' "/proc/$pid/status"; }

failed=0
printf '%7s %6s %9s %9s %5s %7s\n' restart back_s rss_kB dirty_kB fds threads
for ((n = 1; n <= count; n++)); do
  e2e_pulse_stop
  sleep 0.5
  e2e_pulse_start
  back_from=$(date +%s.%N)
  e2e_poll 5 e2e_has_sink_inputs 1 || e2e_fail "restart $n: no sink input 5 s after the server came back"
  back=$(awk -v a="$back_from" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
  e2e_app_running || e2e_fail "the program ended at restart $n"
  e2e_poll 10 e2e_has_sink_inputs_below 2 || e2e_fail "restart $n: a cue's sink input stays"
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  dirty=$(awk '/^Private_Dirty:/ { print $2 }' "/proc/$pid/smaps_rollup")
  fds=$(least_of_five count_fds)
  threads=$(least_of_five count_threads)
  printf '%7d %6s %9d %9d %5d %7d\n' "$n" "$back" "$rss" "$dirty" "$fds" "$threads"
  if ((n == 10)); then
    base_rss=$rss base_dirty=$dirty base_fds=$fds base_threads=$threads
  fi
done
# Judged at the end, on readings taken once more: a thread or a file that a moment of the
# show holds comes and goes, what a restart leaks stays.
sleep 1
fds=$(least_of_five count_fds)
threads=$(least_of_five count_threads)
if ((count > 10)); then
  ((rss - base_rss <= 2048)) || { echo "FAIL: resident memory grew from $base_rss kB to $rss kB" >&2; failed=1; }
  ((dirty - base_dirty <= 2048)) || { echo "FAIL: private dirty memory grew from $base_dirty kB to $dirty kB" >&2; failed=1; }
  ((fds <= base_fds)) || { echo "FAIL: descriptors grew from $base_fds to $fds" >&2; failed=1; }
  ((threads <= base_threads)) || { echo "FAIL: threads grew from $base_threads to $threads" >&2; failed=1; }
fi
((failed == 0)) || e2e_fail "the show did not hold up through $count restarts"
e2e_log "$count restarts: the music came back every time, figures steady"
