# shellcheck shell=bash
# Helpers shared by the end-to-end tests: a private X display with a window manager, the
# program started in a scratch folder, screenshots read pixel by pixel, boxes read through
# the clipboard, and everything that was started stopped again when the test ends, however
# it ends. Source this file; it sets errexit, nounset and pipefail.
#
# CTest runs the tests with VP_BIN_DIR, VP_SOURCE_DIR and VP_E2E_MEDIA set; by hand:
#   VP_BIN_DIR=build/bin VP_SOURCE_DIR=. VP_E2E_MEDIA=build/e2e-media bash tests/e2e/shell/closing.sh
# E2E_KEEP=1 keeps the screenshots and logs in the scratch folder the test names at its end.

set -euo pipefail

# ImageMagick's own convert, even where a stand-in comes before it on PATH.
if [[ -x /usr/bin/convert ]]; then
  convert() { /usr/bin/convert "$@"; }
fi

E2E_BIN_DIR=${VP_BIN_DIR:?VP_BIN_DIR must name the build folder bin/}
E2E_SOURCE_DIR=${VP_SOURCE_DIR:?VP_SOURCE_DIR must name the source tree}
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/vp-e2e.XXXXXX")
E2E_STARTED=$(date +%s.%N)
E2E_PIDS=()
E2E_APP_PID=
E2E_APP_LOG=
E2E_APP_STATUS=
E2E_WID=
E2E_COPIED=
E2E_CX=0
E2E_CY=0

# Exit codes the tests use: CTest reads 77 as skipped.
readonly E2E_SKIP=77

# How long a display, a window manager or a program's first window may take to come up. On a
# fresh machine with every test starting at once, cold caches make that slow; these waits
# are bounds, not what the tests measure.
readonly E2E_START_WAIT=120

# The exact caption of the show's window, and the same as an anchored regular expression
# for xdotool.
readonly E2E_CAPTION='Vestra-Tools :.: Orlim Libraries & Orlim9 Graphics Library.'
readonly E2E_CAPTION_RE='^Vestra-Tools :\.: Orlim Libraries & Orlim9 Graphics Library\.$'

# The pictures the show cycle loads from its current folder at ticks 119 and 130.
readonly E2E_FIRST_PICTURE=vestra_pallete_orlim9.bmp
readonly E2E_SECOND_PICTURE=vestra_Flyer_Blue_Green_worldLOGO.bmp

# The window colour RGB(64, 0, 0) as ImageMagick writes it.
readonly E2E_WINDOW_COLOUR='#400000'

# Rectangles in the client area, as X Y W H: the panel, the two running bands and the idle
# band under the panel.
readonly E2E_PANEL=(6 2 743 187)
readonly E2E_BAND3=(338 20 399 25)
readonly E2E_BAND4=(268 134 475 49)
readonly E2E_BAND2=(280 24 463 105)

e2e_elapsed() {
  awk -v a="$E2E_STARTED" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'
}

e2e_log() {
  printf '[%6ss] %s\n' "$(e2e_elapsed)" "$*" >&2
}

e2e_fail() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

e2e_skip() {
  printf 'SKIP: %s\n' "$*"
  exit "$E2E_SKIP"
}

e2e_cleanup() {
  local status=$? i pid
  trap - EXIT
  if ((status != 0 && status != E2E_SKIP)) && [[ -n $E2E_APP_PID ]] && ! e2e_app_running; then
    local ended=0
    wait "$E2E_APP_PID" 2>/dev/null || ended=$?
    echo "the program (process $E2E_APP_PID) had already ended, with status $ended" >&2
  fi
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    kill -TERM "${E2E_PIDS[i]}" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}"; do
    for ((i = 0; i < 50; i++)); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  if ((status != 0 && status != E2E_SKIP)) && [[ -n $E2E_APP_LOG && -s $E2E_APP_LOG ]]; then
    echo "--- last lines of the program's output ---" >&2
    tail -n 20 "$E2E_APP_LOG" >&2 || true
  fi
  # E2E_KEEP=1 keeps the screenshots and logs for a look afterwards.
  if [[ -n ${E2E_KEEP:-} ]]; then
    echo "artefacts kept in $E2E_TMP" >&2
  else
    rm -rf "$E2E_TMP"
  fi
  exit "$status"
}
trap e2e_cleanup EXIT
# A test stopped from outside still cleans up.
trap 'exit 143' TERM INT HUP

# e2e_poll SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; false on timeout.
e2e_poll() {
  local deadline
  deadline=$(awk -v now="$(date +%s.%N)" -v s="$1" 'BEGIN { printf "%.3f", now + s }')
  shift
  while :; do
    if "$@"; then
      return 0
    fi
    if awk -v now="$(date +%s.%N)" -v d="$deadline" 'BEGIN { exit !(now > d) }'; then
      return 1
    fi
    sleep 0.1
  done
}

e2e_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/packages.sh lists it)"
  done
}

# ---- display ------------------------------------------------------------------------------

# openbox claims the screen (_NET_SUPPORTING_WM_CHECK) before it has loaded its theme, and a
# window mapped in between is never managed: it stays unmapped for good. With cold font
# caches that gap lasts seconds, so the theme, which openbox records last, is waited for too.
e2e_wm_ready() {
  local root
  root=$(xprop -root _NET_SUPPORTING_WM_CHECK _OB_THEME 2>/dev/null) || return 1
  grep -q 'window id' <<<"$root" && grep -q '^_OB_THEME(' <<<"$root"
}

# Starts Xvfb on a display number of its own choosing and openbox on it; exports DISPLAY.
# Nothing of the user's own desktop reaches the test: no configuration, no session manager.
e2e_start_display() {
  e2e_require Xvfb openbox xprop xwininfo xdotool import convert compare
  local number_file=$E2E_TMP/display-number
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number_file" \
    >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_poll "$E2E_START_WAIT" grep -q '[0-9]' "$number_file" || e2e_fail "Xvfb did not start: $(tail -n 5 "$E2E_TMP/xvfb.log")"
  DISPLAY=":$(head -n 1 "$number_file" | tr -dc '0-9')"
  export DISPLAY

  export XDG_CONFIG_HOME=$E2E_TMP/config XDG_CACHE_HOME=$E2E_TMP/cache XDG_RUNTIME_DIR=$E2E_TMP/runtime
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  e2e_poll "$E2E_START_WAIT" e2e_wm_ready || e2e_fail "openbox did not start: $(tail -n 5 "$E2E_TMP/openbox.log")"
  e2e_log "display $DISPLAY with openbox"
}

# ---- the program --------------------------------------------------------------------------

# e2e_new_folder NAME: an empty scratch folder for the program to run in.
e2e_new_folder() {
  local dir=$E2E_TMP/$1
  mkdir -p "$dir"
  printf '%s\n' "$dir"
}

# e2e_start_app FOLDER EXECUTABLE [NAME=VALUE...]: starts the program in FOLDER with the
# given environment on top of the test's; sets E2E_APP_PID (the program's own process, so
# that signals and exit codes are its own) and E2E_APP_LOG.
e2e_start_app() {
  local folder=$1 exe=$2
  shift 2
  E2E_APP_LOG=$E2E_TMP/$(basename "$exe").$RANDOM.log
  (cd "$folder" && exec env QT_QPA_PLATFORM=xcb "$@" "$exe") >"$E2E_APP_LOG" 2>&1 &
  E2E_APP_PID=$!
  E2E_PIDS+=("$E2E_APP_PID")
  e2e_log "started $(basename "$exe") as process $E2E_APP_PID in $folder"
}

# e2e_faketime_env RATE: the environment that runs the program under libfaketime at RATE
# times the real speed, one NAME=VALUE a line; false when libfaketime is missing or does not
# speed up a one-second sleep here. The preload is used directly, not through the faketime
# wrapper, so that the program keeps its own process. The monotonic clock is faked too (the
# library's default): Qt's timers run on it. NO_FAKE_STAT keeps file times real, so that
# fontconfig does not rescan its caches.
e2e_faketime_env() {
  local lib found=''
  for lib in /usr/lib/*/faketime/libfaketimeMT.so.1 /usr/lib/faketime/libfaketimeMT.so.1; do
    [[ -f $lib ]] && found=$lib && break
  done
  [[ -n $found ]] || return 1
  local env=("LD_PRELOAD=$found" "FAKETIME=+0 x$1" "NO_FAKE_STAT=1" "DONT_FAKE_MONOTONIC=0") before after
  before=$(date +%s.%N)
  env "${env[@]}" sleep 1
  after=$(date +%s.%N)
  awk -v a="$before" -v b="$after" -v r="$1" 'BEGIN { exit !(b - a < 0.5 + 1 / r) }' || return 1
  printf '%s\n' "${env[@]}"
}

# e2e_use_faketime RATE: sets E2E_FAKE, the environment for e2e_start_app that runs the
# program RATE times faster, or skips the test.
E2E_FAKE=()
E2E_RATE=1
e2e_use_faketime() {
  local env
  env=$(e2e_faketime_env "$1") || e2e_skip "libfaketime is missing or does not speed up a sleep here"
  mapfile -t E2E_FAKE <<<"$env"
  E2E_RATE=$1
}

# e2e_clock_start, then e2e_since_start: real seconds since the mark. Marked just before the
# program starts, every time measured is at least the program's own.
E2E_CLOCK=0
e2e_clock_start() { E2E_CLOCK=$(date +%s.%N); }
e2e_since_start() { awk -v a="$E2E_CLOCK" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }'; }

# e2e_not_before_tick SECONDS TICK: whether SECONDS of real time since the start are enough
# for TICK one-second ticks of the faked clock.
e2e_not_before_tick() {
  awk -v t="$1" -v n="$2" -v r="$E2E_RATE" 'BEGIN { exit !(t >= n / r) }'
}

# A process that has ended but is not yet reaped counts as ended.
e2e_app_running() {
  local stat
  stat=$(cat "/proc/$E2E_APP_PID/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ ${stat:0:1} != Z ]]
}

e2e_app_gone() {
  ! e2e_app_running
}

# e2e_wait_exit SECONDS: waits for the program to end and sets E2E_APP_STATUS to its exit
# code; fails when it is still running after SECONDS. Not for a command substitution: only
# this shell can wait for its own children.
e2e_wait_exit() {
  E2E_APP_STATUS=0
  e2e_poll "$1" e2e_app_gone || e2e_fail "the program is still running $1 s later"
  wait "$E2E_APP_PID" || E2E_APP_STATUS=$?
}

# e2e_find_window SECONDS REGEX: the id of the one visible window whose name matches.
e2e_find_window() {
  local ids
  ids=$(timeout "$1" xdotool search --sync --onlyvisible --name "$2" 2>/dev/null) || true
  [[ -n $ids ]] || e2e_fail "no visible window named /$2/ within $1 s"
  if (($(wc -l <<<"$ids") != 1)); then
    e2e_fail "more than one window named /$2/: $(tr '\n' ' ' <<<"$ids")"
  fi
  printf '%s\n' "$ids"
}

# e2e_visible_windows REGEX: how many visible windows have a matching name now.
e2e_visible_windows() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}

# e2e_client_geometry WINDOW: "X Y W H" of the client area on the screen.
e2e_client_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# e2e_frame_extents WINDOW: "LEFT RIGHT TOP BOTTOM" as the window manager reports them.
e2e_frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | awk -F' = ' '/=/ { gsub(/,/, "", $2); print $2 }'
}

# e2e_outer_geometry WINDOW: "X Y W H" of the window with its frame.
e2e_outer_geometry() {
  local x y w h l r t b
  read -r x y w h < <(e2e_client_geometry "$1")
  read -r l r t b < <(e2e_frame_extents "$1")
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# e2e_wait_client_size WINDOW W H: waits until the client area has that size.
e2e_client_size_is() {
  local g
  g=$(e2e_client_geometry "$1")
  [[ ${g#* * } == "$2 $3" ]]
}

# ---- pictures -----------------------------------------------------------------------------

# e2e_shot FILE [GEOMETRY]: a screenshot of the whole screen, or of GEOMETRY ("WxH+X+Y").
e2e_shot() {
  import -window root ${2:+-crop "$2" +repage} "$1"
}

# e2e_timed_shot FILE [GEOMETRY]: e2e_shot, and prints when it was taken: the middle of the
# capture, in seconds since the epoch.
e2e_timed_shot() {
  local before after
  before=$(date +%s.%N)
  e2e_shot "$@"
  after=$(date +%s.%N)
  awk -v a="$before" -v b="$after" 'BEGIN { printf "%.3f", (a + b) / 2 }'
}

# e2e_crop IMAGE X Y W H OUT
e2e_crop() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage "$6"
}

# e2e_colours IMAGE X Y W H: the colours in a rectangle, one "#RRGGBB" a line.
e2e_colours() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 -format '%c' histogram:info:- |
    grep -o '#[0-9A-Fa-f]\{6\}' | tr 'a-f' 'A-F' | sort -u
}

# e2e_expect_colour IMAGE X Y W H COLOUR WHAT: fails unless the rectangle is all COLOUR.
e2e_expect_colour() {
  local colours
  colours=$(e2e_colours "$1" "$2" "$3" "$4" "$5")
  [[ $colours == "$6" ]] || e2e_fail "$7: expected only $6 in ${4}x${5}+${2}+${3}, found $(tr '\n' ' ' <<<"$colours")"
}

# e2e_pixel IMAGE X Y: "#RRGGBB" of one pixel.
e2e_pixel() {
  e2e_colours "$1" "$2" "$3" 1 1
}

# e2e_differing IMAGE X Y REFERENCE RX RY W H [MASK...]: how many pixels of the W x H
# rectangle at (X, Y) in IMAGE differ from the one at (RX, RY) in REFERENCE. Each MASK is
# "MX MY MW MH" relative to the rectangle and is left out of the comparison.
e2e_differing() {
  local image=$1 x=$2 y=$3 ref=$4 rx=$5 ry=$6 w=$7 h=$8
  shift 8
  local draw=() mask
  for mask in "$@"; do
    read -r mx my mw mh <<<"$mask"
    draw+=(-draw "rectangle $mx,$my $((mx + mw - 1)),$((my + mh - 1))")
  done
  local a=$E2E_TMP/diff-a.png b=$E2E_TMP/diff-b.png
  convert "$image" -crop "${w}x${h}+${x}+${y}" +repage -alpha off -fill black "${draw[@]}" "$a"
  convert "$ref" -crop "${w}x${h}+${rx}+${ry}" +repage -alpha off -fill black "${draw[@]}" "$b"
  # compare writes the metric to stderr and exits 1 when the pictures differ.
  compare -metric AE "$a" "$b" null: 2>&1 | awk '{ printf "%d\n", $1 }' || true
}

# e2e_panel_differing SHOT CX CY PICTURE [MASK...]: pixels of the panel (its client-area
# rectangle at CX + 6, CY + 2 on the screen) that differ from the top-left 743 x 187 of
# PICTURE. Masks are relative to the panel.
e2e_panel_differing() {
  local shot=$1 cx=$2 cy=$3 picture=$4
  shift 4
  e2e_differing "$shot" $((cx + E2E_PANEL[0])) $((cy + E2E_PANEL[1])) "$picture" 0 0 \
    "${E2E_PANEL[2]}" "${E2E_PANEL[3]}" "$@"
}

# The two running bands as masks relative to the panel: their text moves over the picture.
readonly E2E_BAND_MASKS=("332 18 399 25" "262 132 475 49")

# ---- boxes ----------------------------------------------------------------------------------

# e2e_box_layout CAPTION TEXT: the clipboard text of a box with one OK button.
e2e_box_layout() {
  local rule=---------------------------
  printf '%s\n%s\n%s\n%s\n%s\nOK   \n%s\n' "$rule" "$1" "$rule" "$2" "$rule" "$rule"
}

# e2e_copied_text_is TEXT / e2e_copied_text_like REGEX: how e2e_read_box judges a text.
e2e_copied_text_is() { [[ $E2E_COPIED == "$1" ]]; }
e2e_copied_text_like() { [[ $E2E_COPIED =~ $1 ]]; }

# e2e_read_box WINDOW JUDGE ARG: presses Ctrl+C in the box and reads the clipboard into
# E2E_COPIED until JUDGE ARG accepts it; the clipboard may still hold an earlier box's text
# for a moment. Fails after a few seconds, showing the last text read.
e2e_read_box() {
  e2e_require xclip
  local i
  E2E_COPIED=''
  for ((i = 0; i < 25; i++)); do
    e2e_activate "$1" || true
    xdotool key --clearmodifiers ctrl+c
    sleep 0.2
    E2E_COPIED=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) || E2E_COPIED=''
    ! "$2" "$3" || return 0
  done
  printf 'expected:\n%s\ngot:\n%s\n' "$3" "$E2E_COPIED" >&2
  e2e_fail "the box $1 does not copy the expected text"
}

# e2e_expect_box WINDOW CAPTION TEXT: Ctrl+C in the box copies exactly its layout.
e2e_expect_box() {
  e2e_read_box "$1" e2e_copied_text_is "$(e2e_box_layout "$2" "$3")"
}

# e2e_activate WINDOW: makes WINDOW the active window, or at least gives it the focus;
# false when neither happens within a few seconds.
e2e_activate() {
  timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || timeout 5 xdotool windowfocus --sync "$1"
}

# e2e_press WINDOW KEY: activates the window and presses KEY in it.
e2e_press() {
  e2e_activate "$1" || e2e_fail "the window $1 cannot be activated"
  xdotool key --clearmodifiers "$2"
}

# ---- sound --------------------------------------------------------------------------------

# SDL's disk driver writes every device it opens to the one file SDL_DISKAUDIOFILE names,
# truncating it on each open. The music library opens its device at start-up and the cue
# service its own at the cue, so a test moves the music's file aside once it exists: the
# music goes on into the moved file, which keeps its open handle, and the cue's device then
# makes a new file under the name.

# e2e_raw_seconds FILE: how long FILE plays as 44.1 kHz 16-bit stereo.
e2e_raw_seconds() {
  awk -v n="$(stat -c %s "$1")" 'BEGIN { printf "%.3f\n", n / 176400 }'
}

# e2e_sound_seconds FILE: the length of FILE (44.1 kHz 16-bit stereo raw) from its first to
# its last sample above -50 dB.
e2e_sound_seconds() {
  local trimmed=$E2E_TMP/trimmed.wav
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" "$trimmed" \
    silence 1 1 -50d reverse silence 1 1 -50d reverse 2>/dev/null
  soxi -D "$trimmed" 2>/dev/null || echo 0
}

# e2e_rms_db FILE START LENGTH: the RMS level in dB of a stretch of FILE (raw, as above).
e2e_rms_db() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n trim "$2" "$3" stats 2>&1 |
    awk '/^RMS lev dB/ { print $4; exit }'
}

# ---- media --------------------------------------------------------------------------------

# e2e_copy_media FOLDER NAME...: copies demo media files (made by the e2e_demo_media test
# into VP_E2E_MEDIA) into the program's folder.
e2e_copy_media() {
  local folder=$1 name
  shift
  local media=${VP_E2E_MEDIA:?VP_E2E_MEDIA must name the demo media folder (the e2e_demo_media test makes it)}
  for name in "$@"; do
    [[ -f $media/$name ]] || e2e_fail "$media/$name is missing: run tools/demo-media/make-demo-media.sh $media"
    cp "$media/$name" "$folder/"
  done
}

# e2e_pixels IMAGE X Y W H: every pixel of a rectangle as "X Y #RRGGBB", relative to it.
e2e_pixels() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off -depth 8 txt:- |
    awk -F'[,: ]+' '/^[0-9]/ { for (i = 3; i <= NF; i++) if ($i ~ /^#/) { print $1, $2, toupper(substr($i, 1, 7)); break } }'
}

# e2e_foreign_pixels SHOT X Y PICTURE RX RY W H COLOUR...: how many pixels of the rectangle
# at (X, Y) in SHOT are neither the pixel at the same place of the rectangle at (RX, RY) in
# PICTURE nor one of the COLOURs.
e2e_foreign_pixels() {
  local shot=$1 x=$2 y=$3 picture=$4 rx=$5 ry=$6 w=$7 h=$8
  shift 8
  awk -v allowed="$*" '
    BEGIN { n = split(allowed, list, " "); for (i = 1; i <= n; i++) ok[list[i]] = 1 }
    NR == FNR { ref[$1 " " $2] = $3; next }
    $3 != ref[$1 " " $2] && !($3 in ok) { bad++ }
    END { print bad + 0 }' <(e2e_pixels "$picture" "$rx" "$ry" "$w" "$h") <(e2e_pixels "$shot" "$x" "$y" "$w" "$h")
}

# e2e_panel_signature IMAGE X Y: a few pixels of the panel whose top-left corner is at
# (X, Y) in IMAGE, away from the bands: enough to tell the show's pictures apart quickly.
e2e_panel_signature() {
  local format='' px py
  for px in 20 100 200 300 500 700; do
    for py in 10 60 100 150 175; do
      if ((py < 132 || px < 262)); then
        format+="%[pixel:p{$((px + $2)),$((py + $3))}] "
      fi
    done
  done
  convert "$1" -format "$format" info:
}

# ---- the show's window --------------------------------------------------------------------

e2e_outer_is_designed() {
  [[ $(e2e_outer_geometry "$E2E_WID") == "172 191 762 222" ]]
}

# e2e_start_show FOLDER [NAME=VALUE...]: starts the show in FOLDER and waits for its window
# (E2E_WID) to settle at its designed place: the program places itself once the window
# manager has told it the frame. Sets E2E_CX and E2E_CY, the client area's corner.
e2e_start_show() {
  e2e_start_app "$1" "$E2E_BIN_DIR/vestra-promo" "${@:2}"
  E2E_WID=$(e2e_find_window "$E2E_START_WAIT" "$E2E_CAPTION_RE")
  e2e_poll 30 e2e_outer_is_designed ||
    e2e_fail "the window is at '$(e2e_outer_geometry "$E2E_WID")' (x y w h), not at its designed '172 191 762 222'"
  read -r E2E_CX E2E_CY _ _ < <(e2e_client_geometry "$E2E_WID")
}

# e2e_close_show: closes the window through the window manager and expects exit code 0.
e2e_close_show() {
  wmctrl -i -c "$E2E_WID"
  e2e_wait_exit 10
  ((E2E_APP_STATUS == 0)) || e2e_fail "exit code $E2E_APP_STATUS after closing, expected 0"
}

# e2e_expect_sound OUTPUT WAVE TOLERANCE WHAT: the disk driver's OUTPUT sounds as long as
# WAVE does, within TOLERANCE seconds: WAVE played once, whole.
e2e_expect_sound() {
  [[ -s $1 ]] || e2e_fail "the cue's device wrote nothing: no $4 was played"
  local reference=$E2E_TMP/reference.raw heard expected
  sox "$2" -t raw -r 44100 -e signed -b 16 -c 2 "$reference"
  heard=$(e2e_sound_seconds "$1")
  expected=$(e2e_sound_seconds "$reference")
  awk -v h="$heard" -v e="$expected" -v t="$3" 'BEGIN { exit !(h > e - t && h < e + t) }' ||
    e2e_fail "the cue's output sounds for $heard s, the $4 for $expected s"
  e2e_log "$4 heard for $heard s (the file: $expected s)"
}

# e2e_stars_in_view SHOT: whether the top band shows some of its orange marks in SHOT.
e2e_stars_in_view() {
  local x y w h
  read -r x y w h <<<"${E2E_BAND3[*]}"
  (($(e2e_pixels "$1" $((E2E_CX + x)) $((E2E_CY + y)) "$w" "$h" | awk '$3 == "#FF8040"' | wc -l) >= 3))
}

# e2e_client_is_maximised: the client area fills about the whole 1280 x 1024 screen.
e2e_client_is_maximised() {
  local w h
  read -r _ _ w h < <(e2e_client_geometry "$E2E_WID")
  ((w > 1200 && h > 900))
}

# ---- a private sound server -----------------------------------------------------------------

# A PulseAudio of the test's own with one null sink, "show", in a runtime folder of its own,
# started and stopped by its process id. e2e_pulse_setup exports what its clients need and
# forbids them to start a server of their own while ours is away.
E2E_PULSE=
E2E_PULSE_PID=
e2e_pulse_setup() {
  e2e_require pulseaudio pactl
  E2E_PULSE=$E2E_TMP/pulse
  mkdir -p "$E2E_PULSE/run"
  chmod 700 "$E2E_PULSE/run"
  cat >"$E2E_PULSE/default.pa" <<PA
load-module module-native-protocol-unix socket=$E2E_PULSE/run/native auth-anonymous=1
load-module module-null-sink sink_name=show
set-default-sink show
PA
  echo 'autospawn = no' >"$E2E_PULSE/client.conf"
  export PULSE_RUNTIME_PATH=$E2E_PULSE/run PULSE_SERVER=unix:$E2E_PULSE/run/native
  export PULSE_CLIENTCONFIG=$E2E_PULSE/client.conf PULSE_COOKIE=$E2E_PULSE/cookie HOME=$E2E_PULSE
}

e2e_pulse_ready() { pactl list short sinks 2>/dev/null | grep -q show; }
e2e_pulse_gone() { ! kill -0 "$E2E_PULSE_PID" 2>/dev/null; }

e2e_pulse_start() {
  pulseaudio -n -F "$E2E_PULSE/default.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-target=stderr >>"$E2E_PULSE/server.log" 2>&1 &
  E2E_PULSE_PID=$!
  E2E_PIDS+=("$E2E_PULSE_PID")
  e2e_poll 10 e2e_pulse_ready || e2e_fail "the private PulseAudio did not start: $(tail -n 5 "$E2E_PULSE/server.log")"
}

e2e_pulse_stop() {
  kill -TERM "$E2E_PULSE_PID"
  e2e_poll 10 e2e_pulse_gone || e2e_fail "the private PulseAudio did not stop"
  wait "$E2E_PULSE_PID" 2>/dev/null || true
}

# e2e_sink_inputs: how many streams play into the server now.
e2e_sink_inputs() { pactl list short sink-inputs 2>/dev/null | wc -l; }
e2e_has_sink_inputs() { (($(e2e_sink_inputs) >= $1)); }
e2e_has_sink_inputs_below() { (($(e2e_sink_inputs) < $1)); }
