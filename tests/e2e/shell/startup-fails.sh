#!/usr/bin/env bash
# A start-up that fails: the variant of the program whose timers are all refused cannot
# create its window. It shows the error in the exception display, captioned with the title
# its file name gives ("Vestra-Promo-NoTimers.e2e": first character kept, the rest lower
# case, cut at the first dot), shows no window of its own, and ends with code 1 once the
# box is dismissed.
source "$(dirname "${BASH_SOURCE[0]}")/../lib/e2e.sh"

title=Vestra-promo-notimers
e2e_start_display
folder=$(e2e_new_folder show)
e2e_start_app "$folder" "$E2E_BIN_DIR/Vestra-Promo-NoTimers.e2e" SDL_AUDIODRIVER=dummy
box=$(e2e_find_window "$E2E_START_WAIT" "^$title\$")

e2e_expect_box "$box" "$title" "Not enough timers available."
(($(e2e_visible_windows "$E2E_CAPTION_RE") == 0)) || e2e_fail "the show's window is visible although its creation failed"
e2e_app_running || e2e_fail "the program ended while its box was open"

e2e_press "$box" Return
e2e_wait_exit 10
((E2E_APP_STATUS == 1)) || e2e_fail "exit code $E2E_APP_STATUS after the failed start-up, expected 1"
e2e_log "failed start-up reported and ended with code 1"
