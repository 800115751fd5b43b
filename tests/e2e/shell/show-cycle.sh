#!/usr/bin/env bash
# The show cycle with its media in the current folder, ten times faster under libfaketime:
# the built-in picture until tick 119; at 119 the cue sound, the top band stopped and the
# first picture; at 130 the second picture and the top band restarted. The music loops on
# throughout. Ticks follow the faked clock, so tick N comes N / 10 s after the start at the
# earliest.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

e2e_require sox wmctrl
e2e_use_faketime 10

e2e_start_display
folder=$(e2e_new_folder show)
e2e_copy_media "$folder" _.mp3 2pip.wav "$E2E_FIRST_PICTURE" "$E2E_SECOND_PICTURE"
audio=$folder/audio.raw
music=$folder/music.raw

e2e_clock_start
e2e_start_show "$folder" "${E2E_FAKE[@]}" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
cx=$E2E_CX cy=$E2E_CY
px=$((cx + E2E_PANEL[0]))
py=$((cy + E2E_PANEL[1]))

# The music's device opened the output file at start-up; the cue's will open it again at
# tick 119. Moving the music's file aside keeps both (see e2e.sh).
e2e_poll 10 test -s "$audio" || e2e_fail "the music's device wrote nothing to $audio"
mv "$audio" "$music"
moved_at=$(e2e_since_start)
! e2e_not_before_tick "$moved_at" 110 ||
  e2e_fail "start-up took until ${moved_at}s, too close to tick 119 to tell the devices apart"

banner_signature=$(e2e_panel_signature "$E2E_SOURCE_DIR/assets/banner.bmp" 0 0)
first_signature=$(e2e_panel_signature "$folder/$E2E_FIRST_PICTURE" 0 0)
second_signature=$(e2e_panel_signature "$folder/$E2E_SECOND_PICTURE" 0 0)

opening=$E2E_TMP/opening.png
e2e_shot "$opening"
differing=$(e2e_panel_differing "$opening" "$cx" "$cy" "$E2E_SOURCE_DIR/assets/banner.bmp" "${E2E_BAND_MASKS[@]}")
((differing == 0)) || e2e_fail "at the start $differing panel pixels differ from the built-in picture"

# Screenshots as fast as they come until the second picture shows; the first shot of each
# picture is kept, with when it was taken and when the shot before it was.
first_shot=$E2E_TMP/first.png
second_shot=$E2E_TMP/second.png
first_at='' second_at='' last_banner_at=0
shot=$E2E_TMP/poll.png
while :; do
  e2e_shot "$shot"
  now=$(e2e_since_start)
  case $(e2e_panel_signature "$shot" "$px" "$py") in
    "$banner_signature")
      [[ -z $first_at ]] || e2e_fail "the built-in picture came back at ${now}s"
      last_banner_at=$now ;;
    "$first_signature")
      if [[ -z $first_at ]]; then first_at=$now; cp "$shot" "$first_shot"; fi ;;
    "$second_signature")
      second_at=$now
      cp "$shot" "$second_shot"
      break ;;
    *) ;; # a picture half painted, or a box in front of the panel
  esac
  if awk -v t="$now" 'BEGIN { exit !(t > 60) }'; then
    grown=$(e2e_raw_seconds "$music")
    if awk -v s="$grown" -v t="$now" 'BEGIN { exit !(s < 3 * t) }'; then
      e2e_skip "libfaketime does not speed up this process here ($grown s of music in ${now}s)"
    fi
    e2e_fail "no second picture within 60 s (${grown} s of faked time): the ticks, or the timers they come from, do not follow the faked clock"
  fi
done
e2e_log "built-in picture last seen at ${last_banner_at}s, first picture from ${first_at:-never}, second at ${second_at}s"

# Not earlier than the faked clock allows: ticks are never made up in advance.
e2e_not_before_tick "$second_at" 130 || e2e_fail "tick 130 came after only ${second_at}s"
if [[ -z $first_at ]]; then
  if awk -v a="$last_banner_at" -v b="$second_at" 'BEGIN { exit !(b - a > 0.8) }'; then
    e2e_skip "screenshots came too slowly (${last_banner_at}s to ${second_at}s) to see the 1.1 s of the first picture"
  fi
  e2e_fail "the first picture never showed between ${last_banner_at}s and ${second_at}s"
fi
e2e_not_before_tick "$first_at" 119 || e2e_fail "tick 119 came after only ${first_at}s"

# Ticks 119 to 129: the first picture, and the top band stopped, so it shows the picture
# alone; only the lower band's text lies over it.
differing=$(e2e_panel_differing "$first_shot" "$cx" "$cy" "$folder/$E2E_FIRST_PICTURE" "${E2E_BAND_MASKS[1]}")
((differing == 0)) || e2e_fail "between ticks 119 and 130 $differing panel pixels differ from the first picture"
differing=$(e2e_panel_differing "$second_shot" "$cx" "$cy" "$folder/$E2E_SECOND_PICTURE" "${E2E_BAND_MASKS[@]}")
((differing == 0)) || e2e_fail "after tick 130 $differing panel pixels differ from the second picture"

# Restarted at tick 130, the top band brings its stars into view again some 16 faked
# seconds later.
marks=$E2E_TMP/marks.png
stars_in_view() { e2e_shot "$marks" && e2e_stars_in_view "$marks"; }
e2e_poll 10 stars_in_view || e2e_fail "the top band shows no stars after its restart at tick 130"
e2e_log "top band running again at $(e2e_since_start)s"

e2e_close_show
# The cue: the cue device's output holds one sound as long as 2pip.wav.
e2e_expect_sound "$audio" "$folder/2pip.wav" 0.03 cue

# The music: well past its 26.7 s loop it still plays, at its level.
music_seconds=$(e2e_raw_seconds "$music")
awk -v s="$music_seconds" 'BEGIN { exit !(s > 100) }' || e2e_fail "only $music_seconds s of music for 130 ticks"
for at in 5 60 95; do
  level=$(e2e_rms_db "$music" "$at" 5)
  awk -v d="$level" 'BEGIN { exit !(d != "-inf" && d > -35) }' || e2e_fail "the music is silent at ${at}s ($level dB)"
done
e2e_log "music heard throughout $music_seconds s of faked time"
