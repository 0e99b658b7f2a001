#!/usr/bin/env bash
# The desktop program on the path a real VX60 takes: `tavrik` with its default device (hidapi's
# hidraw backend and libudev) against the keyboard scripts/hidraw-rig.sh shows to the system,
# under Xvfb with trayer as the tray host and real X input. The keyboard is unplugged and
# plugged again while the program runs: the window goes, the tray icon tells that no keyboard is
# attached and then that one is again, and the program writes to the keyboard after it came
# back. Run inside the rig:
#
#   scripts/hidraw-rig.sh -- desktop_hidraw_e2e.sh TAVRIK TAVRIKCTL [--screenshots DIR]
#
# Exit status: 0 passed, 1 failed, 77 skipped (Xvfb, trayer or xdotool not installed).
set -uo pipefail

source "$(dirname "$0")/e2e_session.sh"

parse_arguments "TAVRIK TAVRIKCTL [--screenshots DIR]" 2 "$@"
tavrik=${programs[0]} ctl=${programs[1]}
skin="$(dirname "$tavrik")/Skins/Main.ini"
sock=${TAVRIK_RIG_SOCKET:-}
[ -n "$sock" ] || fail "run inside scripts/hidraw-rig.sh (TAVRIK_RIG_SOCKET is not set)"
emu=$(command -v tavrik-emu) || fail "tavrik-emu is not on PATH (scripts/hidraw-rig.sh puts it there)"

require_tools Xvfb trayer xdotool
need_tools xwininfo xprop import awk md5sum
[ -r "$skin" ] || fail "the main window's skin $skin is missing (build tavrik_skin_art)"

make_private_session hidraw-e2e
export QT_QPA_PLATFORM=xcb
source "$(dirname "$0")/desktop_controls.sh"

# Starts the program again: a second start hands over to the first, which shows its window.
open_main_window() {
    timeout 60 "$tavrik" >"$work/second.log" 2>&1 ||
        fail "the second start failed: $(cat "$work/second.log")"
    wait_for 30 "the main window $main_window_title to be shown" main_window_shown
}

main_window_hidden() { ! visible_main_windows | grep -q .; }

tray_icon_is() {
    last_icon=$(tray_icon_picture) || return 1
    [ "$last_icon" = "$1" ]
}

tray_icon_is_not() {
    last_icon=$(tray_icon_picture) || return 1
    [ "$last_icon" != "$1" ]
}

step "1. Xvfb, trayer; tavrikctl --device hid remaps A to B"
start_x_server
start_tray_host
"$ctl" --device hid remap --profile 0 A key:B >"$work/ctl.log" 2>&1 ||
    fail "tavrikctl remap failed: $(cat "$work/ctl.log")"
key_a_types 0005 || fail "after the remap A types \"$last_typed_flat\", not B (usage 0005)"

step "2. tavrik with its default device docks its icon; a second start shows the window"
start tavrik "$tavrik"
tavrik_pid=$last_pid
tray_ready() { alive "$tavrik_pid" && tray_icon_docked; }
wait_for 60 "the tray icon to be docked in trayer" tray_ready
wait_for 10 "a picture of the tray icon" tray_icon_picture
attached_icon=$(tray_icon_picture)
open_main_window
shoot_window hidraw-main-window "$main_window"

step "3. the keyboard unplugged: the window goes and the tray icon changes"
emu_ctl unplug >/dev/null || fail "tavrik-emu ctl unplug"
wait_for 30 "the main window to be hidden" main_window_hidden
wait_for 30 'the tray icon to change from the attached picture (it is ${last_icon:-?})' \
    tray_icon_is_not "$attached_icon"
shoot_corner hidraw-unplugged "$tray_icon_window"

step "4. the keyboard plugged again: the tray icon shows it attached, the window opens"
emu_ctl plug >/dev/null || fail "tavrik-emu ctl plug"
wait_for 30 'the attached picture on the tray icon (it is ${last_icon:-?})' \
    tray_icon_is "$attached_icon"
open_main_window

step "5. Default, Yes, Apply: the program writes through hidraw again; A types A"
click_control FUNC_DEFAULT
wait_for 30 "the question after Default" message_box_shown
answer_yes
click_control CONTROL2_APPLY
wait_for 30 'A to type A (usage 0004) again; it types: ${last_typed_flat:-}' key_a_types 0004
shoot_window hidraw-after-apply "$main_window"

step "6. tavrik /Kill ends the program with exit code 0"
timeout 60 "$tavrik" /Kill >"$work/kill.log" 2>&1 || fail "tavrik /Kill: $(cat "$work/kill.log")"
expect_clean_end "$tavrik_pid" "the program"

step "passed"
