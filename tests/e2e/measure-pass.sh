#!/usr/bin/env bash
# Measures how long one pass of the lower band takes on the screen, end to end: the real show
# under Xvfb and openbox, the music into a drained pipe through SDL's disk driver. A pass is
# 6001 steps of 20 ms, 120.02 s. The band's yellow faces are taken once after WARMUP seconds;
# from a little before one pass later the band is captured over and over, and the capture
# whose faces lie where the first one's did closes the pass. Only the faces are compared, so
# the picture swap that falls inside the window does not matter.
#
# usage: measure-pass.sh [ROUNDS]    default 1; each round is one start of the show
# VP_BIN_DIR names the build's bin folder (default: build/bin of this checkout);
# VP_E2E_MEDIA the demo media (default: build/e2e-media; the e2e_demo_media test makes it).
here=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")
export VP_SOURCE_DIR=${VP_SOURCE_DIR:-$(dirname "$(dirname "$here")")}
export VP_BIN_DIR=${VP_BIN_DIR:-$VP_SOURCE_DIR/build/bin}
export VP_E2E_MEDIA=${VP_E2E_MEDIA:-$(dirname "$VP_BIN_DIR")/e2e-media}
source "$here/lib/e2e.sh"

rounds=${1:-1}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || e2e_fail "usage: measure-pass.sh [ROUNDS]"
nominal=120.02
warmup=8

e2e_start_display
sink=$E2E_TMP/audio-sink
mkfifo "$sink"
cat <>"$sink" >/dev/null &
E2E_PIDS+=($!)

read -r bx by bw bh <<<"${E2E_BAND4[*]}"
now() { date +%s.%N; }

# capture OUT: the band's yellow faces as a black-and-white image; prints the capture's
# time, the middle of the capture.
capture() {
  local t
  t=$(e2e_timed_shot "$1.png" "${bw}x${bh}+$((E2E_CX + bx))+$((E2E_CY + by))")
  convert "$1.png" -fill black +opaque '#FFFF00' -fill white -opaque '#FFFF00' "$1"
  echo "$t"
}
faces() { convert "$1" -format '%[fx:int(mean * w * h + 0.5)]' info:; }
differing() { { compare -metric AE "$1" "$2" null: 2>&1 || true; } | awk '{ print int($1) }'; }

for ((round = 1; round <= rounds; round++)); do
  folder=$(e2e_new_folder "show-$round")
  cp "$VP_E2E_MEDIA"/* "$folder/"
  e2e_start_show "$folder" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sink"
  sleep "$warmup"
  # A first frame with enough text in it to be told from its neighbours.
  first=$E2E_TMP/first-$round.png
  for _ in $(seq 100); do
    t0=$(capture "$first")
    (($(faces "$first") >= 300)) && break
    sleep 0.2
  done
  (($(faces "$first") >= 300)) || e2e_fail "no text in the lower band"
  sleep "$(awk -v t0="$t0" -v n="$nominal" -v now="$(now)" 'BEGIN { printf "%.3f", t0 + n * 0.99 - now }')"
  best=-1 best_t=0 shot=$E2E_TMP/later-$round.png
  deadline=$(awk -v t0="$t0" -v n="$nominal" 'BEGIN { printf "%.3f", t0 + n * 1.01 }')
  while awk -v d="$deadline" -v now="$(now)" 'BEGIN { exit !(now < d) }'; do
    t=$(capture "$shot")
    d=$(differing "$first" "$shot")
    if ((best < 0 || d < best)); then
      best=$d best_t=$t
    fi
  done
  kill -TERM "$E2E_APP_PID"
  e2e_wait_exit 10
  awk -v r="$round" -v t0="$t0" -v t="$best_t" -v d="$best" -v n="$nominal" -v f="$(faces "$first")" 'BEGIN {
    p = t - t0
    printf "round %d: pass %.2f s (nominal %.2f s, %+.2f %%); %d of %d face pixels differ at the best match\n", r, p, n, (p / n - 1) * 100, d, f
  }'
done
