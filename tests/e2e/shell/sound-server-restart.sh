#!/usr/bin/env bash
# The sound server goes away and comes back while the show plays, ten times faster under
# libfaketime: a private PulseAudio with one null sink, in a runtime folder of its own,
# started and stopped by its process id. The first cue plays before the restart, so that
# both the music and the cue have used the server before it went. The music's sink input is
# back within 5 s of the server's return and the sink's monitor hears the music again; the
# next cue gets a sink input of its own; and SIGTERM while the library is retrying ends the
# show at once with code 0. No box opens on the way.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

e2e_require parec sox wmctrl
e2e_use_faketime 10
e2e_start_display

e2e_pulse_setup

# music_level WHAT: the RMS level of what the sink's monitor records in three seconds; fails
# when it is silent.
music_level() {
  local raw=$E2E_TMP/monitor.raw level
  timeout 3 parec --latency-msec=50 -d show.monitor --raw --format=s16le --rate=44100 --channels=2 >"$raw" 2>/dev/null || true
  level=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$raw" -n stats 2>&1 | awk '/^RMS lev dB/ { print $4; exit }')
  awk -v d="$level" 'BEGIN { exit !(d != "" && d != "-inf" && d > -35) }' ||
    e2e_fail "the sink's monitor is silent $1 (${level:-no} dB in $(stat -c %s "$raw") bytes)"
  e2e_log "music at $level dB $1 ($(stat -c %s "$raw") bytes)"
}

boxes() { xdotool search --onlyvisible --name '^vestra-promo$' 2>/dev/null | wc -l; }

e2e_pulse_start
folder=$(e2e_new_folder show)
e2e_copy_media "$folder" _.mp3 2pip.wav "$E2E_FIRST_PICTURE" "$E2E_SECOND_PICTURE"
e2e_clock_start
e2e_start_show "$folder" "${E2E_FAKE[@]}" SDL_AUDIODRIVER=pulseaudio
e2e_poll 10 e2e_has_sink_inputs 1 || e2e_fail "the show has no sink input"
music_level "before the restart"
# The cue opens a device of its own at tick 119, next to the music's.
e2e_poll 30 e2e_has_sink_inputs 2 || e2e_fail "the first cue got no sink input"
e2e_log "first cue at $(e2e_since_start)s"
e2e_poll 10 e2e_has_sink_inputs_below 2 || e2e_fail "the first cue's sink input stays"

e2e_pulse_stop
e2e_log "server stopped"
sleep 2
e2e_app_running || e2e_fail "the show ended without its sound server"
e2e_pulse_start
back_from=$(date +%s.%N)
e2e_log "server started again"
e2e_poll 5 e2e_has_sink_inputs 1 || e2e_fail "no sink input 5 s after the server came back"
e2e_log "sink input back $(awk -v a="$back_from" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }') s after the server"
music_level "after the restart"

since=$(e2e_since_start)
e2e_not_before_tick "$since" 275 && e2e_fail "the restart took until ${since}s, too close to the second cue to tell it"
e2e_poll 30 e2e_has_sink_inputs 2 || e2e_fail "the second cue, after the restart, got no sink input"
e2e_log "second cue at $(e2e_since_start)s"
(($(boxes) == 0)) || e2e_fail "a box opened"

# Away again, and SIGTERM while the library tries to reopen.
e2e_pulse_stop
sleep 1.5
kill -TERM "$E2E_APP_PID"
e2e_wait_exit 2
((E2E_APP_STATUS == 0)) || e2e_fail "exit code $E2E_APP_STATUS after SIGTERM while retrying, expected 0"
e2e_log "SIGTERM while retrying: code 0"
