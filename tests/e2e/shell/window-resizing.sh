#!/usr/bin/env bash
# Resizing and maximising the window moves and stretches nothing: the panel stays at the
# client area's top-left corner with the window colour right of and below it, and nothing
# of the idle band under the panel ever shows. A client area narrower than 749 pixels gets a
# horizontal scroll bar, one lower than 189 pixels a vertical one, and only then.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

e2e_require wmctrl
e2e_start_display
folder=$(e2e_new_folder show)
e2e_start_show "$folder" SDL_AUDIODRIVER=dummy
wid=$E2E_WID

# The band rectangles in client coordinates, left out of every comparison: their text moves.
masks=("${E2E_BAND3[*]}" "${E2E_BAND4[*]}")
# Scroll bars are thinner than this; the strips along the right and bottom edges that a bar
# covers are compared apart from the rest.
edge=25
# Pixels of a scroll bar's strip that a bar changes: a bar is at least this wide.
strip=4

# check_client WHAT WANT_HBAR WANT_VBAR: the client area shows the window colour with the
# built-in picture at (6, 2), unmoved and unstretched, and scroll bars just where wanted.
check_client() {
  local what=$1 want_h=$2 want_v=$3
  local cx cy cw ch
  read -r cx cy cw ch < <(e2e_client_geometry "$wid")
  local shot=$E2E_TMP/$what.png expected=$E2E_TMP/$what-expected.png
  e2e_shot "$shot"
  convert -size "${cw}x${ch}" "xc:$E2E_WINDOW_COLOUR" \
    \( "$E2E_SOURCE_DIR/assets/banner.bmp" -crop 743x187+0+0 +repage \) -geometry +6+2 -composite \
    -alpha off "$expected"

  local inner right bottom
  inner=$(e2e_differing "$shot" "$cx" "$cy" "$expected" 0 0 $((cw - edge)) $((ch - edge)) "${masks[@]}")
  right=$(e2e_differing "$shot" $((cx + cw - strip)) "$cy" "$expected" $((cw - strip)) 0 "$strip" $((ch - edge)))
  bottom=$(e2e_differing "$shot" "$cx" $((cy + ch - strip)) "$expected" 0 $((ch - strip)) $((cw - edge)) "$strip")
  ((inner == 0)) || e2e_fail "$what (${cw}x$ch): $inner pixels away from the edges differ from the picture on the window colour"
  if ((want_v)); then
    ((right > 0)) || e2e_fail "$what (${cw}x$ch): no vertical scroll bar"
  else
    ((right == 0)) || e2e_fail "$what (${cw}x$ch): the right edge shows something else than the picture and the window colour"
  fi
  if ((want_h)); then
    ((bottom > 0)) || e2e_fail "$what (${cw}x$ch): no horizontal scroll bar"
  else
    ((bottom == 0)) || e2e_fail "$what (${cw}x$ch): the bottom edge shows something else than the picture and the window colour"
  fi
  e2e_log "$what: client ${cw}x$ch as expected"
}

# resize W H: sets the client area's size and waits for it.
resize() {
  xdotool windowsize "$wid" "$1" "$2"
  e2e_poll 10 e2e_client_size_is "$wid" "$1" "$2" || e2e_fail "the client area did not become ${1}x$2"
  # One more round of painting after the last configure.
  sleep 0.3
}

check_client opened 0 0

resize 600 400
check_client narrower 1 0
resize 900 150
check_client lower 0 1
resize 600 150
check_client smaller 1 1

# Scrolled to the far right and bottom, the client area shows the end of the content: the
# panel's right and bottom edges against the bars. The bars' thickness is read off the
# screen: the columns at the right edge that are not the picture.
read -r cx cy cw ch < <(e2e_client_geometry "$wid")
bar=0
while ((bar < edge)) &&
  (($(e2e_differing "$E2E_TMP/smaller.png" $((cx + cw - 1 - bar)) "$cy" "$E2E_TMP/smaller-expected.png" $((cw - 1 - bar)) 0 1 $((ch - edge))) > 0)); do
  bar=$((bar + 1))
done
((bar > 0 && bar < edge)) || e2e_fail "the vertical scroll bar is $bar pixels wide"
xdotool mousemove $((cx + cw / 2)) $((cy + 40))
# Buttons 5 and 7: the wheel down and to the right.
xdotool click --repeat 12 --delay 30 5
xdotool click --repeat 12 --delay 30 7
sleep 0.5
dx=$((749 - (cw - bar)))
dy=$((189 - (ch - bar)))
content=$E2E_TMP/content.png
convert -size 749x189 "xc:$E2E_WINDOW_COLOUR" \
  \( "$E2E_SOURCE_DIR/assets/banner.bmp" -crop 743x187+0+0 +repage \) -geometry +6+2 -composite -alpha off "$content"
scrolled=$E2E_TMP/scrolled.png
e2e_shot "$scrolled"
read -r b3x b3y b3w b3h <<<"${E2E_BAND3[*]}"
read -r b4x b4y b4w b4h <<<"${E2E_BAND4[*]}"
differing=$(e2e_differing "$scrolled" "$cx" "$cy" "$content" "$dx" "$dy" $((cw - bar)) $((ch - bar)) \
  "$((b3x - dx)) $((b3y - dy)) $b3w $b3h" "$((b4x - dx)) $((b4y - dy)) $b4w $b4h")
((differing == 0)) || e2e_fail "scrolled by ($dx, $dy), $differing pixels differ from the end of the content"
e2e_log "scrolled to the end, ($dx, $dy), with bars $bar pixels thick"
resize 760 400
check_client larger 0 0
resize 760 197
e2e_outer_is_designed || e2e_fail "back at the designed size, the window is at $(e2e_outer_geometry "$wid")"

# Minimised and restored, the window paints itself as it opened.
timeout 10 xdotool windowminimize --sync "$wid" || e2e_fail "the window was not minimised"
wmctrl -i -a "$wid"
e2e_poll 10 test "$(e2e_visible_windows "$E2E_CAPTION_RE")" -eq 1 || e2e_fail "the window did not come back from being minimised"
sleep 0.3
check_client unminimised 0 0

# Covered by another window and uncovered again: the plain Qt baseline opens right over the
# client area.
"$E2E_BIN_DIR/e2e_cpu_baseline" >"$E2E_TMP/cover.log" 2>&1 &
cover=$!
E2E_PIDS+=("$cover")
e2e_find_window "$E2E_START_WAIT" '^CPU baseline$' >/dev/null
covered=$E2E_TMP/covered.png
e2e_shot "$covered"
read -r cx cy _ _ < <(e2e_client_geometry "$wid")
(($(e2e_differing "$covered" "$cx" "$cy" "$E2E_TMP/opened-expected.png" 0 0 100 100) > 0)) ||
  e2e_fail "the covering window does not cover the show"
kill -TERM "$cover"
e2e_poll 10 test "$(e2e_visible_windows '^CPU baseline$')" -eq 0 || e2e_fail "the covering window did not go"
sleep 0.3
check_client uncovered 0 0

wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
e2e_poll 10 e2e_client_is_maximised || e2e_fail "maximising left the client area at $(e2e_client_geometry "$wid")"
sleep 0.3
check_client maximised 0 0
