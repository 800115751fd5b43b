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
resize 760 400
check_client larger 0 0
resize 760 197
e2e_outer_is_designed || e2e_fail "back at the designed size, the window is at $(e2e_outer_geometry "$wid")"

wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
client_is_large() { local g; g=$(e2e_client_geometry "$wid"); read -r _ _ w h <<<"$g"; ((w > 1200 && h > 900)); }
e2e_poll 10 client_is_large || e2e_fail "maximising left the client area at $(e2e_client_geometry "$wid")"
sleep 0.3
check_client maximised 0 0

# Restored, the window is back at its designed place and size, frame included.
wmctrl -i -r "$wid" -b remove,maximized_vert,maximized_horz
e2e_poll 5 e2e_outer_is_designed || e2e_fail "restoring left the window at $(e2e_outer_geometry "$wid") (x y w h, frame included)"
check_client restored 0 0
