#!/usr/bin/env bash
# The show cycle with none of its files in the current folder, ten times faster under
# libfaketime: at tick 119 the default sound plays and an error box says the first picture
# cannot be opened; left open, ticks go on behind it and at tick 130 a second box about the
# second picture comes on top. The panel keeps the built-in picture and the top band stays
# stopped. Once the boxes are dismissed the window closes with exit code 0.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

e2e_require sox wmctrl xclip
e2e_use_faketime 10

e2e_start_display
folder=$(e2e_new_folder show)
audio=$folder/audio.raw
music=$folder/music.raw
title=vestra-promo
box_re="^$title\$"

e2e_clock_start
e2e_start_show "$folder" "${E2E_FAKE[@]}" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
cx=$E2E_CX cy=$E2E_CY

# Without _.mp3 the music's device still runs, silent; moved aside as in show-cycle.sh.
e2e_poll 10 test -s "$audio" || e2e_fail "the music's device wrote nothing to $audio"
mv "$audio" "$music"

boxes_open() { (($(e2e_visible_windows "$box_re") >= $1)); }
e2e_poll 60 boxes_open 1 || e2e_fail "no error box by $(e2e_since_start)s"
first_at=$(e2e_since_start)
first_box=$(e2e_find_window 5 "$box_re")
e2e_not_before_tick "$first_at" 119 || e2e_fail "the first box came after only ${first_at}s"
e2e_expect_box "$first_box" "$title" 'Cannot open file .\vestra_pallete_orlim9.bmp.'
e2e_log "first box at ${first_at}s"

e2e_poll 30 boxes_open 2 || e2e_fail "no second box on top of the first by $(e2e_since_start)s"
second_at=$(e2e_since_start)
e2e_not_before_tick "$second_at" 130 || e2e_fail "the second box came after only ${second_at}s"
second_box=$(xdotool search --onlyvisible --name "$box_re" | grep -vx "$first_box")
e2e_expect_box "$second_box" "$title" 'Cannot open file .\vestra_Flyer_Blue_Green_worldLOGO.bmp.'
e2e_log "second box at ${second_at}s"
# The newer box lies on top: the window manager stacks it above the first.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | while read -r id; do echo $((id)); done)
[[ $(grep -nx "$second_box" <<<"$stacking" | cut -d: -f1) -gt $(grep -nx "$first_box" <<<"$stacking" | cut -d: -f1) ]] ||
  e2e_fail "the second box is not above the first"

# For the next 5 s (50 faked, through the time the top band's stars would show) the panel
# holds the built-in picture and the top band stays stopped: it keeps the last frame it drew
# before tick 119 (nothing has repainted it since), and only the lower band moves.
shot=$E2E_TMP/after.png
frozen=$E2E_TMP/frozen.png
read -r b3x b3y b3w b3h <<<"${E2E_BAND3[*]}"
deadline=$(awk -v t="$(e2e_since_start)" 'BEGIN { print t + 5 }')
shots=0
while awk -v t="$(e2e_since_start)" -v d="$deadline" 'BEGIN { exit !(t < d) }'; do
  e2e_shot "$shot"
  differing=$(e2e_panel_differing "$shot" "$cx" "$cy" "$E2E_SOURCE_DIR/assets/banner.bmp" "${E2E_BAND_MASKS[@]}")
  ((differing == 0)) || e2e_fail "at $(e2e_since_start)s $differing panel pixels differ from the built-in picture"
  if ((shots == 0)); then
    cp "$shot" "$frozen"
    foreign=$(e2e_foreign_pixels "$shot" $((cx + b3x)) $((cy + b3y)) "$E2E_SOURCE_DIR/assets/banner.bmp" \
      $((b3x - 6)) $((b3y - 2)) "$b3w" "$b3h" '#FF8040' '#B93D00' '#000000')
    ((foreign == 0)) || e2e_fail "$foreign pixels of the stopped top band are neither the picture nor its text colours"
  else
    moved=$(e2e_differing "$shot" $((cx + b3x)) $((cy + b3y)) "$frozen" $((cx + b3x)) $((cy + b3y)) "$b3w" "$b3h")
    ((moved == 0)) || e2e_fail "at $(e2e_since_start)s the stopped top band changed ($moved pixels)"
  fi
  shots=$((shots + 1))
done
e2e_log "built-in picture, top band stopped, in $shots shots up to $(e2e_since_start)s"
! e2e_not_before_tick "$(e2e_since_start)" 280 ||
  e2e_fail "the test ran into the next cycle's tick 284; it cannot tell the boxes apart any more"

e2e_press "$second_box" Return
boxes_open_exactly_one() { (($(e2e_visible_windows "$box_re") == 1)); }
e2e_poll 10 boxes_open_exactly_one || e2e_fail "the second box did not close on Return"
e2e_press "$first_box" Return
no_box() { (($(e2e_visible_windows "$box_re") == 0)); }
e2e_poll 10 no_box || e2e_fail "the first box did not close on Return"
e2e_app_running || e2e_fail "the program ended when its boxes closed"

e2e_close_show
# In place of the missing cue the cue's device played the default sound once.
e2e_expect_sound "$audio" "$E2E_SOURCE_DIR/platform/system/DefaultChime.wav" 0.05 "default sound"
level=$(e2e_rms_db "$music" 1 5)
[[ $level == -inf ]] || awk -v d="$level" 'BEGIN { exit !(d < -80) }' || e2e_fail "without _.mp3 the music's output is not silent ($level dB)"
