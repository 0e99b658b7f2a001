# The desktop program as the end-to-end tests see it under X, sourced after e2e_session.sh and
# make_private_session: its windows and tray icon in the X window tree, the controls' places read
# from the skin (`skin`, the main window's Skins/Main.ini), clicks with real X input, and the
# emulated keyboard's memory and typing through `tavrik-emu ctl` (emu_ctl, on `emu` and `sock`).

# shoot_window NAME WINDOW: the window with a margin of desktop around it.
shoot_window() {
    local x y w h margin=24
    read -r x y w h < <(window_geometry "$2")
    [ -n "${h:-}" ] || {
        shoot "$1"
        return
    }
    local left=$((x > margin ? x - margin : 0)) top=$((y > margin ? y - margin : 0))
    shoot "$1" $left $top $((w + 2 * margin)) $((h + 2 * margin))
}

# shoot_corner NAME WINDOW: the corner of the screen from a little left of and above the window.
shoot_corner() {
    local x y w h
    read -r x y w h < <(window_geometry "$2")
    [ -n "${h:-}" ] || {
        shoot "$1"
        return
    }
    local left=$((x > 360 ? x - 360 : 0)) top=$((y > 120 ? y - 120 : 0))
    shoot "$1" $left $top $((screen_width - left)) $((screen_height - top))
}

# --- the X window tree -------------------------------------------------------------------------

# window_geometry WINDOW: "X Y WIDTH HEIGHT" in root coordinates.
window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { if (h != "") print x, y, w, h }'
}

window_class() { xprop -id "$1" WM_CLASS 2>/dev/null; }

parent_of() {
    xwininfo -tree -id "$1" 2>/dev/null | awk '/Parent window id:/ { print $4; exit }'
}

root_window() { xwininfo -root 2>/dev/null | awk '/Window id:/ { print $4; exit }'; }

# Succeeds when a window of the desktop program sits inside one of trayer's windows: the icon
# is docked in the notification area (XEmbed reparents it into the tray).
tray_icon_docked() {
    local root window ancestor hops
    root=$(root_window)
    for window in $(xdotool search --classname '^tavrik$' 2>/dev/null); do
        ancestor=$(parent_of "$window")
        hops=0
        while [ -n "$ancestor" ] && [ "$ancestor" != "$root" ] && [ $hops -lt 16 ]; do
            if window_class "$ancestor" | grep -qi trayer; then
                tray_icon_window=$window
                return 0
            fi
            ancestor=$(parent_of "$ancestor")
            hops=$((hops + 1))
        done
    done
    return 1
}

# trayer's panel: WM_CLASS ("panel", "trayer").
trayer_shown() { xdotool search --onlyvisible --class '^trayer$' >/dev/null 2>&1; }

# start_tray_host: trayer along the bottom of the screen, as the notification area.
start_tray_host() {
    start trayer trayer --edge bottom --align right --widthtype percent --width 100 \
        --height 32 --transparent true --alpha 0 --tint 0x262a33 --SetDockType true --padding 8
    local trayer_pid=$last_pid
    wait_for 20 "trayer's panel to show" trayer_shown
    alive "$trayer_pid" || fail "trayer ended at start"
}

# tray_icon_picture: a checksum of the pixels of the docked tray icon, which tells its pictures
# apart (the keyboard attached, none attached, a macro playing).
tray_icon_picture() {
    tray_icon_docked || return 1
    import -window "$tray_icon_window" -depth 8 rgba:- 2>/dev/null | md5sum | cut -d' ' -f1
}

main_window_title=$(in_language "游戏键盘设定" "Gaming keyboard settings")
readonly main_window_title

# The visible main windows of the desktop program (frameless: no window manager frame either).
visible_main_windows() {
    xdotool search --onlyvisible --name "^${main_window_title}\$" 2>/dev/null
}

main_window_shown() {
    main_window=$(visible_main_windows | head -n 1)
    [ -n "$main_window" ]
}

# Top-level windows of the desktop program that are shown, other than the main window and the
# tray icon: the message boxes it asks with. Tooltips and menus (override-redirect) are not.
other_visible_windows() {
    local window root
    root=$(root_window)
    for window in $(xdotool search --onlyvisible --classname '^tavrik$' 2>/dev/null); do
        [ "$window" != "$main_window" ] || continue
        [ "$window" != "${tray_icon_window:-}" ] || continue
        [ "$(parent_of "$window")" = "$root" ] || continue
        xwininfo -id "$window" 2>/dev/null | grep -q 'Override Redirect State: no' || continue
        echo "$window"
    done
}

message_box_shown() {
    message_box=$(other_visible_windows | head -n 1)
    [ -n "$message_box" ]
}

message_box_gone() { ! alive_window "$message_box"; }

# answer_yes: Yes to the question shown in $message_box.
answer_yes() {
    # The box takes the keyboard focus when it opens (no window manager gives it otherwise);
    # Alt+Y is the Yes button's mnemonic, Y alone answers a message box as well.
    timeout 5 xdotool windowfocus --sync "$message_box" >/dev/null 2>&1
    xdotool key --clearmodifiers alt+y
    if ! poll 5 message_box_gone; then
        note "Alt+Y did not close the question; pressing Y"
        timeout 5 xdotool windowfocus --sync "$message_box" >/dev/null 2>&1
        xdotool key --clearmodifiers y
    fi
    wait_for 15 "the question to close after Yes" message_box_gone
}


# --- the skin ------------------------------------------------------------------------------------

# skin_value SECTION KEY [SKIN]: the value of KEY in SECTION of the main window's skin (or of
# SKIN). Skin files may be UTF-16 with a byte-order mark or UTF-8.
skin_value() {
    local wanted=$1 key=$2 file=${3:-$skin} text
    if head -c 2 "$file" | od -An -tx1 | grep -Eq 'ff fe|fe ff'; then
        text=$(iconv -f UTF-16 -t UTF-8 "$file")
    else
        text=$(cat "$file")
    fi
    printf '%s\n' "$text" | sed '1s/^\xEF\xBB\xBF//; s/\r$//' |
        awk -v wanted="$wanted" -v key="$key" '
        /^[ \t]*\[/ {
            section = $0
            gsub(/[][ \t]/, "", section)
            next
        }
        toupper(section) == toupper(wanted) {
            eq = index($0, "=")
            if (eq == 0) next
            name = substr($0, 1, eq - 1)
            gsub(/[ \t]/, "", name)
            if (toupper(name) != toupper(key)) next
            print substr($0, eq + 1)
            exit
        }'
}

# skin_rect KEY [SKIN]: "x y w h" of KEY in section BUTTONINFO of the main window's skin (or of
# SKIN), relative to the window's top-left corner.
skin_rect() {
    skin_value BUTTONINFO "$1" "${2:-$skin}" |
        awk -F, 'NF >= 4 { print $1 + 0, $2 + 0, $3 + 0, $4 + 0 }'
}

# click_control KEY [WINDOW SKIN]: a left click with real X input at the centre of the control of
# the main window (or of WINDOW, placed by SKIN).
click_control() {
    local key=$1 window=${2:-$main_window} file=${3:-$skin} x y w h wx wy ww wh
    read -r x y w h < <(skin_rect "$key" "$file")
    [ -n "${h:-}" ] || fail "the skin has no rectangle for $key in [BUTTONINFO] of $file"
    read -r wx wy ww wh < <(window_geometry "$window")
    [ -n "${wh:-}" ] || fail "the window $window is gone"
    alive_window "$window" || fail "the window $window is not shown when clicking $key"
    local cx=$((wx + x + w / 2)) cy=$((wy + y + h / 2))
    note "click $key at ($cx, $cy): skin rectangle $x,$y,${w}x$h in the window at $wx,$wy"
    # Move first so the button sees the pointer enter, as a user's pointer does, then click.
    xdotool mousemove --sync "$cx" "$cy" || fail "xdotool mousemove failed"
    xdotool click 1 || fail "xdotool click failed"
}

# --- the emulated keyboard ---------------------------------------------------------------------

# dump_byte AREA N: byte N of an area of the keyboard's memory (the dump has 16 bytes a line
# after a 4-digit hex offset and a colon: "0000: 00 00 ...").
dump_byte() {
    local dump offset bytes
    dump=$(emu_ctl dump "$1") || return 1
    while read -r offset bytes; do
        offset=${offset%:}
        [[ $offset =~ ^[0-9a-fA-F]{4}$ ]] || continue
        local -a line=($bytes)
        local index=$(($2 - 16#$offset))
        if [ $index -ge 0 ] && [ $index -lt ${#line[@]} ]; then
            echo "${line[$index]}"
            return 0
        fi
    done <<<"$dump"
    return 1
}

settings_byte() { dump_byte settings "$1"; }

active_profile_is() {
    local byte
    byte=$(settings_byte 10) || return 1
    last_active_profile=$byte
    [ "$byte" = "$(printf '%02x' "$1")" ]
}

readonly key_a_position=19
readonly key_q_position=18
readonly key_f1_position=16

# The events one tap of the key at POSITION types, one "PAGE USAGE down|up" a line.
typed_by_tap() {
    emu_ctl typed >/dev/null || return 1
    emu_ctl tap "$1" >/dev/null || return 1
    emu_ctl typed | awk '{ print $2, $3, $4 }'
}

# Succeeds when a tap of the key at POSITION types exactly a down and an up of keyboard USAGE
# (4 hex digits).
key_types() {
    local position=$1 usage=$2
    last_typed=$(typed_by_tap "$position") || return 1
    last_typed_flat=$(echo $last_typed)
    [ "$last_typed" = "$(printf '0007 %s down\n0007 %s up' "$usage" "$usage")" ]
}

key_a_types() { key_types $key_a_position "$1"; }
