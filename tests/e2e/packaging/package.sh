#!/usr/bin/env bash
# The Debian package made from this build: lintian finds no error in it, its desktop entry
# and metainfo pass their validators, and unpacked into a scratch folder it runs the way
# its desktop entry says (its Exec in its Path, both moved under the scratch root): the
# window opens at its place, finds its audio library inside the unpacked tree, and swaps in
# the demo pictures at ticks 119 and 130 (ten times faster under libfaketime).
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

e2e_require cpack dpkg-deb lintian desktop-file-validate appstreamcli
build=${VP_BUILD_DIR:?VP_BUILD_DIR must name the build folder}

dist=$E2E_TMP/dist
cpack --config "$build/CPackConfig.cmake" -B "$dist" >"$E2E_TMP/cpack.log" 2>&1 ||
  e2e_fail "cpack failed: $(tail -n 20 "$E2E_TMP/cpack.log")"
debs=("$dist"/*.deb)
((${#debs[@]} == 1)) || e2e_fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
[[ $(basename "$deb") =~ ^vestra-promo_[0-9][^_]*_[a-z0-9]+\.deb$ ]] || e2e_fail "package name $(basename "$deb")"
e2e_log "made $(basename "$deb")"

lintian --fail-on error "$deb" >"$E2E_TMP/lintian.log" 2>&1 || e2e_fail "lintian: $(grep -v '^running with root' "$E2E_TMP/lintian.log")"
e2e_log "lintian: $(grep -c '^[EW]:' "$E2E_TMP/lintian.log" || true) errors and warnings"

root=$E2E_TMP/root
dpkg-deb -x "$deb" "$root"
entries=("$root"/usr/share/applications/*.desktop)
((${#entries[@]} == 1)) || e2e_fail "the package holds ${#entries[@]} desktop entries"
entry=${entries[0]}
desktop-file-validate "$entry" || e2e_fail "desktop-file-validate rejects $(basename "$entry")"
# AppStream 1.0 warns about a missing homepage; the project has none yet (no public address),
# so that one warning, and only that one, counts as a note until it has.
appstream_valid() {
  appstreamcli validate --no-net "$@" >"$E2E_TMP/appstream.log" 2>&1 && return 0
  grep -q 'url-homepage-missing' "$E2E_TMP/appstream.log" &&
    appstreamcli validate --no-net --override=url-homepage-missing=info "$@" >"$E2E_TMP/appstream.log" 2>&1
}
for metainfo in "$root"/usr/share/metainfo/*.xml; do
  appstream_valid "$metainfo" || e2e_fail "appstreamcli rejects $(basename "$metainfo"): $(cat "$E2E_TMP/appstream.log")"
  e2e_log "appstreamcli: $(tr '\n' ' ' <"$E2E_TMP/appstream.log")"
done
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$root"/usr/share/metainfo/*.xml ||
  e2e_fail "the metainfo does not launch $(basename "$entry")"

# The menu runs Exec, found on the search path, in the folder Path names.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
path=$(sed -n 's/^Path=//p' "$entry")
[[ $exec_line == vestra-promo ]] || e2e_fail "Exec=$exec_line"
program=$(PATH=$root/usr/bin command -v "$exec_line") || e2e_fail "no $exec_line in the package's bin folder"
folder=$root$path
for name in _.mp3 2pip.wav "$E2E_FIRST_PICTURE" "$E2E_SECOND_PICTURE"; do
  [[ -f $folder/$name ]] || e2e_fail "the demo folder $path holds no $name"
done
library=$(ldd "$program" | awk '/libvestra-audio/ { print $3 }')
[[ $library == "$root"/* ]] || e2e_fail "the unpacked program loads its audio library from '$library', not from the tree"
[[ $("$program" --version) == "vestra-promo "* ]] || e2e_fail "--version printed '$("$program" --version)'"

e2e_use_faketime 10
e2e_start_display
E2E_BIN_DIR=$(dirname "$program")
e2e_clock_start
e2e_start_show "$folder" "${E2E_FAKE[@]}" SDL_AUDIODRIVER=dummy
px=$((E2E_CX + E2E_PANEL[0]))
py=$((E2E_CY + E2E_PANEL[1]))
e2e_log "the unpacked program's window is at its place"

first_signature=$(e2e_panel_signature "$folder/$E2E_FIRST_PICTURE" 0 0)
second_signature=$(e2e_panel_signature "$folder/$E2E_SECOND_PICTURE" 0 0)
shot=$E2E_TMP/poll.png
first_at='' second_at='' previous_at=0
while [[ -z $second_at ]]; do
  e2e_shot "$shot"
  now=$(e2e_since_start)
  case $(e2e_panel_signature "$shot" "$px" "$py") in
    "$first_signature") [[ -n $first_at ]] || first_at=$now ;;
    "$second_signature") second_at=$now ;;
    *) previous_at=$now ;;
  esac
  awk -v t="$now" 'BEGIN { exit !(t > 90) }' && e2e_fail "no second demo picture within 90 s"
done
e2e_log "first demo picture from ${first_at:-never}, second at ${second_at}s"
e2e_not_before_tick "$second_at" 130 || e2e_fail "tick 130 came after only ${second_at}s"
if [[ -z $first_at ]]; then
  awk -v a="$previous_at" -v b="$second_at" 'BEGIN { exit !(b - a > 0.8) }' &&
    e2e_skip "screenshots came too slowly (${previous_at}s to ${second_at}s) to see the first picture's 1.1 s"
  e2e_fail "the first demo picture never showed before the second"
fi
e2e_not_before_tick "$first_at" 119 || e2e_fail "tick 119 came after only ${first_at}s"
e2e_close_show
