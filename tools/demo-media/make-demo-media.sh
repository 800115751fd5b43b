#!/usr/bin/env bash
# Makes the media the show reads from its current directory:
#   _.mp3                                   the background music, a seamless loop
#   2pip.wav                                the cue sound: two short pips
#   vestra_pallete_orlim9.bmp               the two pictures the show swaps in
#   vestra_Flyer_Blue_Green_worldLOGO.bmp
# Each file is made only when it is missing or older than this script (the pictures also
# when older than makeassets). Needs sox and lame; works offline.
#
# usage: make-demo-media.sh OUTDIR
# MAKEASSETS names the makeassets binary; by default build/bin/makeassets of this checkout.
set -euo pipefail

script=$(readlink -f "${BASH_SOURCE[0]}")
repo=$(dirname "$(dirname "$(dirname "$script")")")
makeassets=${MAKEASSETS:-$repo/build/bin/makeassets}

if (($# != 1)); then
  echo "usage: $(basename "$0") OUTDIR" >&2
  exit 2
fi
out=$1
mkdir -p "$out"
for tool in sox lame; do
  command -v "$tool" >/dev/null || { echo "$(basename "$0"): $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# stale FILE [DEPENDENCY...]: true when FILE must be made again.
stale() {
  local file=$1 dep
  shift
  [[ -f $file && ! $file -ot $script ]] || return 0
  for dep in "$@"; do
    [[ ! $file -ot $dep ]] || return 0
  done
  return 1
}

# ---- music ------------------------------------------------------------------------------
# 72 beats a minute at 44.1 kHz is exactly 36,750 samples a beat, so every note starts on a
# whole sample and the loop of eight bars is exactly 1,176,000 samples (26.7 s) long.
rate=44100
beat=36750
bar=$((beat * 4))
bars=8
loop=$((bar * bars))
tail_samples=$((rate * 4))          # what rings on past the loop's end
stem=$((bar + rate * 5 / 2))        # one bar and its release
raw=(-r "$rate" -e floating-point -b 32)

sox_quiet() { sox -R -V1 "$@"; }

# Chord for each bar: bass root, then the pad's voicing. Bar 8 turns from E suspended to E7
# so that it leads back to A minor at the top of the loop.
roots=(A2 F2 C3 G2 A2 F2 D2 E2)
pads=("A3 C4 E4 G4 B4" "F3 A3 C4 E4" "G3 B3 C4 E4" "G3 B3 D4 E4"
      "A3 C4 E4 G4 B4" "F3 A3 C4 E4" "F3 A3 C4 E4" "E3 A3 B3 D4")
arps=("A4 C5 E5 B5" "F4 A4 C5 E5" "E4 G4 C5 B4" "D4 G4 B4 E5"
      "A4 C5 E5 G5" "F4 A4 C5 E5" "D4 F4 A4 E5" "E4 A4 B4 D5")
# Melody: bar:beat:length-in-beats:note
melody=(0:0:2:E5 0:2:1:G5 0:3:1:E5  1:0:3:C5 1:3:1:A4  2:0:2:G4 2:2:1:B4 2:3:1:C5
        3:0:4:D5  4:0:2:E5 4:2:1:A5 4:3:1:G5  5:0:2:E5 5:2:2:C5
        6:0:1.5:F5 6:1.5:0.5:E5 6:2:2:D5  7:0:2:B4 7:2:2:G#4)

seconds() { awk -v s="$1" -v r="$rate" 'BEGIN { printf "%.6f", s / r }'; }

# note OFFSET-SAMPLES LEFT RIGHT SYNTH-AND-EFFECTS...: one voice as a stereo pipe input.
note() {
  local at=$1 left=$2 right=$3
  shift 3
  printf '|sox -R -V1 -n %s -c 1 -p %s remix 1v%s 1v%s pad %ss' "${raw[*]}" "$*" "$left" "$right" "$at"
}

make_bar() {
  local b=$1 file=$2 inputs=() len pad arp voices=()
  read -r -a pad <<<"${pads[b]}"
  read -r -a arp <<<"${arps[b]}"
  len=$(seconds $((bar + rate * 2)))
  for n in "${pad[@]}"; do voices+=(tri "$n"); done
  if ((b == bars - 1)); then
    # The suspension resolves half-way through the last bar.
    local half
    half=$(seconds $((bar / 2 + rate)))
    inputs+=(-v 1 "$(note 0 0.9 0.9 synth "$half" "${voices[@]}" remix - lowpass 1400 fade q 0.35 "$half" 0.9 gain -27)")
    inputs+=(-v 1 "$(note $((bar / 2)) 0.9 0.9 synth "$len" tri E3 tri 'G#3' tri B3 tri D4 remix - lowpass 1400 \
      fade q 0.3 "$len" 1.8 gain -27)")
  else
    inputs+=(-v 1 "$(note 0 0.9 0.9 synth "$len" "${voices[@]}" remix - lowpass 1400 fade q 0.45 "$len" 1.8 gain -27)")
  fi
  for on in 0 2; do
    inputs+=(-v 1 "$(note $((on * beat)) 1 1 synth 2.2 pluck "${roots[b]}" lowpass 500 fade 0 2.2 0.6 gain -10)")
  done
  local order=(0 1 2 3 2 1 2 3)
  for i in "${!order[@]}"; do
    local pan_l=1 pan_r=0.55
    ((i % 2)) && { pan_l=0.55; pan_r=1; }
    inputs+=(-v 1 "$(note $((i * beat / 2)) $pan_l $pan_r synth 1.1 pluck "${arp[order[i]]}" lowpass 3200 \
      fade 0 1.1 0.8 gain -21)")
  done
  for spec in "${melody[@]}"; do
    IFS=: read -r mb start length pitch <<<"$spec"
    ((mb == b)) || continue
    local at dur
    at=$(awk -v s="$start" -v b="$beat" 'BEGIN { printf "%d", s * b }')
    dur=$(awk -v l="$length" -v b="$beat" -v r="$rate" 'BEGIN { printf "%.6f", l * b / r + 0.3 }')
    # A soft lead: a sine thickened with a little triangle, slow to speak and to fade.
    inputs+=(-v 1 "$(note "$at" 0.8 1 synth "$dur" sine "$pitch" tri "$pitch" remix 1v0.65 2v0.35 \
      lowpass 2400 tremolo 5.5 12 fade q 0.07 "$dur" 0.35 gain -13)")
  done
  sox_quiet -m "${inputs[@]}" "${raw[@]}" -c 2 "$file" trim 0 "${stem}s"
}

make_music() {
  local target=$1 inputs=()
  for ((b = 0; b < bars; b++)); do
    make_bar "$b" "$work/bar$b.wav"
    inputs+=(-v 1 "|sox -V1 $work/bar$b.wav -p pad $((b * bar))s")
  done
  # Render past the loop's end so that the reverb and the last notes can ring out ...
  sox_quiet -m "${inputs[@]}" "${raw[@]}" "$work/long.wav" \
    pad 0 "${tail_samples}s" reverb 45 50 85 100 18 trim 0 "$((loop + tail_samples))s"
  # ... then fold that ring-out back onto the start: played in a loop, the sound after the
  # last sample is exactly what follows it, so the seam is inaudible.
  sox_quiet "$work/long.wav" "$work/head.wav" trim 0 "${loop}s"
  sox_quiet "$work/long.wav" "$work/tail.wav" trim "${loop}s"
  sox_quiet -m -v 1 "$work/head.wav" -v 1 "$work/tail.wav" "$work/folded.wav" trim 0 "${loop}s"
  sox_quiet "$work/folded.wav" -r "$rate" -e signed-integer -b 16 -c 2 "$work/loop.wav" gain -n -3
  lame --quiet --noreplaygain -V2 "$work/loop.wav" "$work/music.mp3"
  mv "$work/music.mp3" "$target"
}

# ---- cue sound --------------------------------------------------------------------------
make_pips() {
  local target=$1
  # Two soft bell-like pips, a fourth apart: a fundamental with a quiet octave, struck and
  # let die away quickly.
  sox_quiet -n -r "$rate" -c 1 "${raw[@]:2}" "$work/pip1.wav" synth 0.16 sine E6 sine E7 remix 1v0.8 2v0.2 \
    fade q 0.004 0.16 0.14
  sox_quiet -n -r "$rate" -c 1 "${raw[@]:2}" "$work/pip2.wav" synth 0.22 sine A6 sine A7 remix 1v0.8 2v0.2 \
    fade q 0.004 0.22 0.2
  sox_quiet -n -r "$rate" -c 1 "${raw[@]:2}" "$work/gap.wav" trim 0 0.07
  sox_quiet "$work/pip1.wav" "$work/gap.wav" "$work/pip2.wav" -e signed-integer -b 16 "$work/pips.wav" \
    gain -n -4 pad 0.01 0.05
  mv "$work/pips.wav" "$target"
}

# ---- pictures ---------------------------------------------------------------------------
make_pictures() {
  [[ -x $makeassets ]] || { echo "$(basename "$0"): makeassets not found at $makeassets (build first)" >&2; exit 1; }
  "$makeassets" --demo "$out"
}

stale "$out/_.mp3" && make_music "$out/_.mp3"
stale "$out/2pip.wav" && make_pips "$out/2pip.wav"
if stale "$out/vestra_pallete_orlim9.bmp" "$makeassets" ||
   stale "$out/vestra_Flyer_Blue_Green_worldLOGO.bmp" "$makeassets"; then
  make_pictures
fi
exit 0
