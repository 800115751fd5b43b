#!/usr/bin/env bash
# A sound system that cannot be initialised (SDL is asked for a driver it does not have):
# FormCreate reports it in the message dialog, captioned with the application title, before
# the window is shown. Behind the dialog the show cycle already counts: kept open past tick
# 130 (ten times faster under libfaketime), the window comes up with the second picture at
# once. The show then runs silently and closes with exit code 0.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

e2e_require wmctrl xclip
e2e_use_faketime 10

e2e_start_display
folder=$(e2e_new_folder show)
e2e_copy_media "$folder" _.mp3 "$E2E_FIRST_PICTURE" "$E2E_SECOND_PICTURE"

e2e_clock_start
e2e_start_app "$folder" "$E2E_BIN_DIR/vestra-promo" "${E2E_FAKE[@]}" SDL_AUDIODRIVER=no-such-driver
dialog=$(e2e_find_window "$E2E_START_WAIT" '^vestra-promo$')
rule=---------------------------
e2e_read_box "$dialog" e2e_copied_text_like \
  "^$rule"$'\n'"vestra-promo"$'\n'"$rule"$'\n'"Can't initialize digital sound system"$'\n'"\(error code: -?[1-9][0-9]*\)"$'\n'"$rule"$'\n'"OK   "$'\n'"$rule\$"
e2e_log "dialog: ${E2E_COPIED//$'\n'/ | }"

# Held by the dialog, the window stays hidden past tick 130.
past_130() { e2e_not_before_tick "$(e2e_since_start)" 135; }
while ! past_130; do
  (($(e2e_visible_windows "$E2E_CAPTION_RE") == 0)) || e2e_fail "the window showed at $(e2e_since_start)s while the dialog was open"
  sleep 0.2
done
e2e_press "$dialog" Return

wid=$(e2e_find_window 10 "$E2E_CAPTION_RE")
E2E_WID=$wid
e2e_poll 10 e2e_outer_is_designed || e2e_fail "the window is at '$(e2e_outer_geometry "$wid")'"
read -r cx cy _ _ < <(e2e_client_geometry "$wid")
# On a loaded machine the first paint may come a moment after the window is mapped: until
# then a shot may show no picture yet, but never the built-in or the first one.
shot=$E2E_TMP/shown.png
earlier_pictures=("$(e2e_panel_signature "$E2E_SOURCE_DIR/assets/banner.bmp" 0 0)"
                  "$(e2e_panel_signature "$folder/$E2E_FIRST_PICTURE" 0 0)")
second_picture_shown() {
  e2e_shot "$shot"
  local signature
  signature=$(e2e_panel_signature "$shot" $((cx + E2E_PANEL[0])) $((cy + E2E_PANEL[1])))
  [[ $signature != "${earlier_pictures[0]}" && $signature != "${earlier_pictures[1]}" ]] ||
    e2e_fail "shown after tick 130, the window showed an earlier picture"
  differing=$(e2e_panel_differing "$shot" "$cx" "$cy" "$folder/$E2E_SECOND_PICTURE" "${E2E_BAND_MASKS[@]}")
  ((differing == 0))
}
e2e_poll 10 second_picture_shown ||
  e2e_fail "shown after tick 130, the panel differs from the second picture in $differing pixels"
e2e_log "window shown at $(e2e_since_start)s with the second picture"

e2e_close_show
