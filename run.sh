#!/usr/bin/env bash
# Installs what is missing, builds, prepares the demo media in demo/ and starts the show there.
# Without a display the show runs on a virtual one (Xvfb); a screenshot is saved after a few
# seconds and the show keeps running until Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
source scripts/packages.sh
vp_install_missing
vp_build build

mkdir -p demo
tools/demo-media/make-demo-media.sh demo

cleanup() {
  [[ -n ${show_pid:-} ]] && kill "$show_pid" 2>/dev/null || true
  [[ -n ${wm_pid:-} ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 0' INT TERM

if [[ -z ${DISPLAY:-} ]]; then
  # No display: a virtual one, with a window manager so the window gets its frame.
  Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp > demo/.display 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do [[ -s demo/.display ]] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 demo/.display)"
  openbox > /dev/null 2>&1 &
  wm_pid=$!
  # A window mapped before openbox has loaded its theme (the last thing it records) is
  # never managed; with cold font caches that takes a while.
  for _ in $(seq 300); do xprop -root _OB_THEME 2>/dev/null | grep -q '^_OB_THEME(' && break; sleep 0.1; done
  # Nobody can hear a headless show: let it run silently instead of asking about sound.
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  (cd demo && exec "$root/build/bin/vestra-promo") &
  show_pid=$!
  sleep 6
  import -window root "$root/demo/screenshot.png"
  echo "The show runs on the virtual display $DISPLAY; screenshot: $root/demo/screenshot.png"
  echo "Press Ctrl+C to stop."
  wait "$show_pid"
else
  cd demo
  exec "$root/build/bin/vestra-promo"
fi
