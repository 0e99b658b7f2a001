#!/usr/bin/env bash
# The desktop program as a user who may not open the keyboard: inside scripts/hidraw-rig.sh
# started with `--owner root --group root --mode 0600`, `tavrik` runs as `nobody` with its default
# device under Xvfb with trayer. Its icon docks, and asking for the window brings a message
# instead of a main window without keys.
#
#   scripts/hidraw-rig.sh --owner root --group root --mode 0600 -- \
#       desktop_hidraw_denied_e2e.sh TAVRIK [--screenshots DIR]
#
# Exit status: 0 passed, 1 failed, 77 skipped (Xvfb, trayer or xdotool not installed).
set -uo pipefail

source "$(dirname "$0")/e2e_session.sh"

parse_arguments "TAVRIK [--screenshots DIR]" 1 "$@"
tavrik=${programs[0]}
skin="$(dirname "$tavrik")/Skins/Main.ini"
[ -n "${TAVRIK_RIG_SOCKET:-}" ] || fail "run inside scripts/hidraw-rig.sh (TAVRIK_RIG_SOCKET is not set)"

require_tools Xvfb trayer xdotool
need_tools xwininfo xprop import awk setpriv
[ "$(id -u)" -eq 0 ] || fail "needs root to run the program as nobody"

make_private_session hidraw-denied
export QT_QPA_PLATFORM=xcb
source "$(dirname "$0")/desktop_controls.sh"

# The program's folders belong to the user it runs as.
chmod 0755 "$work"
chown -R nobody:nogroup "$work"/*
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

step "1. Xvfb and trayer; tavrik as nobody docks its icon"
start_x_server
start_tray_host
start tavrik "${as_nobody[@]}" "$tavrik"
tavrik_pid=$last_pid
tray_ready() { alive "$tavrik_pid" && tray_icon_docked; }
wait_for 60 "the tray icon to be docked in trayer" tray_ready

step "2. asking for the window brings a message, not the main window"
main_window=""
timeout 60 "${as_nobody[@]}" "$tavrik" >"$work/second.log" 2>&1 ||
    fail "the second start failed: $(cat "$work/second.log")"
wait_for 30 "a message instead of the main window" message_box_shown
visible_main_windows | grep -q . && fail "the main window was shown to a user who may not open the keyboard"
note "message window $message_box: \"$(xdotool getwindowname "$message_box")\""
shoot_window hidraw-denied-message "$message_box"

step "3. tavrik /Kill ends the program with exit code 0"
timeout 60 "${as_nobody[@]}" "$tavrik" /Kill >"$work/kill.log" 2>&1 || fail "tavrik /Kill: $(cat "$work/kill.log")"
expect_clean_end "$tavrik_pid" "the program"

step "passed"
