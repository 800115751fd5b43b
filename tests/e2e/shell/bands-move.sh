#!/usr/bin/env bash
# The bands over the running show: the lower band's text rises at its nominal pace (0.3
# pixels per 20 ms step, about 15 pixels a second with a 12-pixel Arial), both bands draw
# only their 3D text colours over the picture behind them, and the idle band under the
# panel never shows: its rectangle holds nothing but the picture.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

e2e_start_display
folder=$(e2e_new_folder show)
e2e_start_show "$folder" SDL_AUDIODRIVER=dummy
cx=$E2E_CX cy=$E2E_CY
banner=$E2E_SOURCE_DIR/assets/banner.bmp
read -r b4x b4y b4w b4h <<<"${E2E_BAND4[*]}"
read -r b3x b3y b3w b3h <<<"${E2E_BAND3[*]}"
read -r b2x b2y b2w b2h <<<"${E2E_BAND2[*]}"

# The lower band's faces are yellow; its light copies orange, its shadows the window colour.
face='#FFFF00'
face_pixels() { e2e_pixels "$1" $((cx + b4x)) $((cy + b4y)) "$b4w" "$b4h" | awk -v c="$face" '$3 == c'; }

# The text starts below the band, after a few empty lines: wait until a good part of a line
# is in view.
probe=$E2E_TMP/probe.png
text_in_view() {
  e2e_shot "$probe"
  (($(face_pixels "$probe" | wc -l) >= 150))
}
e2e_poll 30 text_in_view || e2e_fail "no text came into the lower band within 30 s"

# Two screenshots 1.5 s apart, each timed by the middle of its capture.
first=$E2E_TMP/first.png
second=$E2E_TMP/second.png
t1=$(e2e_timed_shot "$first")
sleep 1.5
t2=$(e2e_timed_shot "$second")

# The rise: the shift that lays the second shot's yellow pixels onto the first's best.
read -r rise score < <(awk -v h="$b4h" '
  NR == FNR { a[$1 " " $2] = 1; next }
  { bx[++n] = $1; by[n] = $2 }
  END {
    best = -1
    for (s = 0; s < h; s++) {
      total = 0; hit = 0
      for (i = 1; i <= n; i++) {
        if (by[i] + s >= h) continue
        total++
        if ((bx[i] " " by[i] + s) in a) hit++
      }
      if (total >= 40 && hit / total > best) { best = hit / total; rise = s }
    }
    printf "%d %.2f\n", rise, best
  }' <(face_pixels "$first") <(face_pixels "$second"))
speed=$(awk -v r="$rise" -v a="$t1" -v b="$t2" 'BEGIN { printf "%.1f", r / (b - a) }')
e2e_log "the lower band's text rose $rise px in $(awk -v a="$t1" -v b="$t2" 'BEGIN { printf "%.2f", b - a }') s ($speed px/s, match $score)"
awk -v s="$score" 'BEGIN { exit !(s >= 0.9) }' || e2e_fail "the text in the second shot is not the first's moved up by less than the band's height (best match $score): it stands, moves down, or rises far too fast"
# 12-pixel Arial cells are 13 to 16 pixels high, so the nominal pace is 14 to 17 pixels a
# second; slower only if the timer lags, and it never runs ahead of time.
awk -v v="$speed" 'BEGIN { exit !(v >= 9 && v <= 18.5) }' || e2e_fail "the lower band's text rises at $speed px/s"

for shot in "$first" "$second"; do
  # Around the text, each band shows the picture behind it.
  lower=$(e2e_foreign_pixels "$shot" $((cx + b4x)) $((cy + b4y)) "$banner" $((b4x - 6)) $((b4y - 2)) "$b4w" "$b4h" \
    "$face" '#FF8040' "$E2E_WINDOW_COLOUR")
  ((lower == 0)) || e2e_fail "$lower pixels of the lower band are neither the picture nor its text colours"
  top=$(e2e_foreign_pixels "$shot" $((cx + b3x)) $((cy + b3y)) "$banner" $((b3x - 6)) $((b3y - 2)) "$b3w" "$b3h" \
    '#FF8040' '#B93D00' '#000000')
  ((top == 0)) || e2e_fail "$top pixels of the top band are neither the picture nor its text colours"
  # The idle band's rectangle, less the part the top band covers, is the picture alone.
  hidden=$(e2e_differing "$shot" $((cx + b2x)) $((cy + b2y)) "$banner" $((b2x - 6)) $((b2y - 2)) "$b2w" "$b2h" \
    "$((b3x - b2x)) $((b3y - b2y)) $b3w $b3h")
  ((hidden == 0)) || e2e_fail "$hidden pixels in the idle band's rectangle differ from the picture"
done

# The top band's star field comes into view some 16 s after the start; its marks are drawn
# orange with a brown shadow and a black face, over the picture.
marks=$E2E_TMP/marks.png
stars_in_view() { e2e_shot "$marks" && e2e_stars_in_view "$marks"; }
e2e_poll 30 stars_in_view || e2e_fail "no star came into the top band within 30 s"
top=$(e2e_foreign_pixels "$marks" $((cx + b3x)) $((cy + b3y)) "$banner" $((b3x - 6)) $((b3y - 2)) "$b3w" "$b3h" \
  '#FF8040' '#B93D00' '#000000')
((top == 0)) || e2e_fail "$top pixels of the top band are neither the picture nor its text colours"
e2e_log "both bands draw over the picture; the idle band stays hidden"
