#!/usr/bin/env bash
# Ending the show while its music plays: by the close box, by the window manager's close
# request (wmctrl -c), by Alt+F4, and by SIGTERM as a session end sends it, also while a
# dialog holds start-up. Every way ends the process promptly with exit code 0. The music is
# heard through SDL's disk driver.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

e2e_require wmctrl sox
e2e_start_display

# start_show NAME: the show with its music, in a folder of its own; sets wid and audio.
start_show() {
  local folder
  folder=$(e2e_new_folder "$1")
  e2e_copy_media "$folder" _.mp3
  audio=$folder/audio.raw
  e2e_start_show "$folder" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
  wid=$E2E_WID
  e2e_poll 15 music_heard || e2e_fail "$1: no music in $audio after 15 s"
}

# At least a second of output, the last half second of it audible.
music_heard() {
  [[ -f $audio ]] || return 1
  local length level
  length=$(e2e_raw_seconds "$audio")
  awk -v l="$length" 'BEGIN { exit !(l >= 1.5) }' || return 1
  level=$(e2e_rms_db "$audio" "$(awk -v l="$length" 'BEGIN { print l - 0.6 }')" 0.5)
  awk -v d="$level" 'BEGIN { exit !(d != "-inf" && d > -45) }'
}

# expect_clean_exit HOW: the program ends within 5 s with code 0, its window gone.
expect_clean_exit() {
  e2e_wait_exit 5
  ((E2E_APP_STATUS == 0)) || e2e_fail "$1: exit code $E2E_APP_STATUS, expected 0"
  (($(e2e_visible_windows "$E2E_CAPTION_RE") == 0)) || e2e_fail "$1: the window is still shown after the exit"
  e2e_log "$1: exit code 0"
}

start_show close-box
read -r ox oy ow _ < <(e2e_outer_geometry "$wid")
# openbox's default title bar is 20 pixels high and ends on the right with the close box.
xdotool mousemove $((ox + ow - 11)) $((oy + 10)) click 1
expect_clean_exit "close box"

start_show wmctrl
wmctrl -i -c "$wid"
expect_clean_exit "wmctrl -c"

start_show alt-f4
e2e_activate "$wid" || e2e_fail "the window cannot be activated for Alt+F4"
xdotool key --clearmodifiers alt+F4
expect_clean_exit "Alt+F4"

start_show sigterm
kill -TERM "$E2E_APP_PID"
expect_clean_exit "SIGTERM"

# A session that ends while FormCreate's dialog still holds start-up (the sound system cannot
# be initialised) ends the program all the same: the dialog's loop ends with the others.
folder=$(e2e_new_folder sigterm-in-dialog)
e2e_start_app "$folder" "$E2E_BIN_DIR/vestra-promo" SDL_AUDIODRIVER=no-such-driver
e2e_find_window "$E2E_START_WAIT" '^vestra-promo$' >/dev/null
kill -TERM "$E2E_APP_PID"
expect_clean_exit "SIGTERM with the dialog open"
