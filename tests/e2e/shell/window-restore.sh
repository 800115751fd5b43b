#!/usr/bin/env bash
# Maximised and restored, the window is back at its designed place and outer size, frame
# included, as it opened: restoring gives the normal state the window was designed with.
# The window manager restores it at once after maximising it, as a double click on the title
# bar does twice.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

e2e_require wmctrl
e2e_start_display
folder=$(e2e_new_folder show)
e2e_start_show "$folder" SDL_AUDIODRIVER=dummy

for round in 1 2 3; do
  wmctrl -i -r "$E2E_WID" -b add,maximized_vert,maximized_horz
  e2e_poll 10 e2e_client_is_maximised || e2e_fail "maximising left the client area at $(e2e_client_geometry "$E2E_WID")"
  wmctrl -i -r "$E2E_WID" -b remove,maximized_vert,maximized_horz
  e2e_poll 5 e2e_outer_is_designed ||
    e2e_fail "restored (round $round), the window is at $(e2e_outer_geometry "$E2E_WID") (x y w h, frame included), not at 172 191 762 222"
  # It stays there once the window manager has settled.
  sleep 0.5
  e2e_outer_is_designed || e2e_fail "round $round: the restored window moved on to $(e2e_outer_geometry "$E2E_WID")"
done
e2e_log "restored three times to the designed place and size"
