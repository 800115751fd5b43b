#!/usr/bin/env bash
# The window as the show opens it: its outer place and size, its caption and icon, the
# window colour around the panel, and the built-in picture in the panel with nothing of the
# idle band showing through.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

e2e_start_display
folder=$(e2e_new_folder show)
# Outer place and size, frame included, as the window manager reports the frame.
e2e_start_show "$folder" SDL_AUDIODRIVER=dummy
wid=$E2E_WID
# The frame window the window manager put around the client agrees.
frame=$(xwininfo -tree -id "$wid" | awk '/Parent window id/ { print $4 }')
read -r fx fy fw fh < <(e2e_client_geometry "$frame")
[[ "$fx $fy $fw $fh" == "172 191 762 222" ]] || e2e_fail "the frame window is at $fx $fy, ${fw}x$fh"

# Caption, in both the old and the EWMH property.
wm_name=$(xprop -id "$wid" WM_NAME | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p')
net_name=$(xprop -id "$wid" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
[[ $wm_name == "$E2E_CAPTION" ]] || e2e_fail "WM_NAME is '$wm_name'"
[[ $net_name == "$E2E_CAPTION" ]] || e2e_fail "_NET_WM_NAME is '$net_name'"

# The icon: one 32 x 32 image with the pixels of assets/mainicon.ico. _NET_WM_ICON holds
# width, height and width x height ARGB words for each size.
xprop -id "$wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' >"$E2E_TMP/icon.words"
[[ -s $E2E_TMP/icon.words ]] || e2e_fail "the window has no _NET_WM_ICON"
sizes=$(awk 'BEGIN { i = 1 } NR == i { w = $1 } NR == i + 1 { printf "%dx%d ", w, $1; i += 2 + w * $1 }' "$E2E_TMP/icon.words")
[[ $sizes == "32x32 " ]] || e2e_fail "the icon's sizes are '$sizes', expected one 32x32"
convert "$E2E_SOURCE_DIR/assets/mainicon.ico" -depth 8 txt:- >"$E2E_TMP/icon.txt"
mismatches=$(awk -F'[(,)]' '
  NR == FNR { if (FNR > 2) argb[FNR - 3] = $1; next }
  /^[0-9]/ {
    split($0, xy, /[,:]/); i = xy[2] * 32 + xy[1]
    r = $3; g = $4; b = $5; a = $6
    w = argb[i]; wa = int(w / 16777216); wr = int(w / 65536) % 256; wg = int(w / 256) % 256; wb = w % 256
    if (a + 0 != wa || (a > 0 && (r + 0 != wr || g + 0 != wg || b + 0 != wb))) bad++
  }
  END { print bad + 0 }' "$E2E_TMP/icon.words" "$E2E_TMP/icon.txt")
((mismatches == 0)) || e2e_fail "$mismatches icon pixels differ from assets/mainicon.ico"

# The client area: the window colour in the strips left of and above the panel and in what
# lies right of and below it, the built-in picture in the panel.
read -r cx cy cw ch < <(e2e_client_geometry "$wid")
((cw >= 749 && ch >= 189)) || e2e_fail "the client area is only ${cw}x$ch: the frame is larger than expected"
shot=$E2E_TMP/open.png
e2e_shot "$shot"
e2e_expect_colour "$shot" "$cx" "$cy" 6 "$ch" "$E2E_WINDOW_COLOUR" "left strip"
e2e_expect_colour "$shot" "$cx" "$cy" "$cw" 2 "$E2E_WINDOW_COLOUR" "top strip"
if ((cw > 749)); then
  e2e_expect_colour "$shot" $((cx + 749)) "$cy" $((cw - 749)) "$ch" "$E2E_WINDOW_COLOUR" "right of the panel"
fi
if ((ch > 189)); then
  e2e_expect_colour "$shot" "$cx" $((cy + 189)) "$cw" $((ch - 189)) "$E2E_WINDOW_COLOUR" "below the panel"
fi
differing=$(e2e_panel_differing "$shot" "$cx" "$cy" "$E2E_SOURCE_DIR/assets/banner.bmp" "${E2E_BAND_MASKS[@]}")
((differing == 0)) || e2e_fail "$differing panel pixels outside the bands differ from assets/banner.bmp"

e2e_log "window placed, captioned, iconed and painted as designed"
