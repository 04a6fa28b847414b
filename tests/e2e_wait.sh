# Shared by every end-to-end script (sourced): waiting for the event that matters, with a
# deadline, instead of sleeping for a time that is too long on a fast machine and too short on a
# loaded one.

# wait_for [-p PID] SECONDS COMMAND [ARGS...]
# Runs COMMAND until it succeeds; the output of that run is passed on. Returns 1 once SECONDS
# have passed, and 2 as soon as the process PID (given with -p) has ended.
wait_for() {
    local watched=
    if [ "$1" = -p ]; then
        watched=$2
        shift 2
    fi
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        if [ -n "$watched" ] && ! kill -0 "$watched" 2>/dev/null; then
            # The last word of a process that ended just after doing what was awaited.
            "$@" && return 0
            return 2
        fi
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# Conditions for wait_for.
has_line() { grep -q -- "$2" "$1" 2>/dev/null; }                  # FILE PATTERN
lines_over() { (($(grep -c -- "$2" "$1" 2>/dev/null || true) > $3)); } # FILE PATTERN N
filled() { [ -s "$1" ]; }                                           # FILE
ended() { ! kill -0 "$1" 2>/dev/null; }                             # PID
# The first visible window whose name matches PATTERN, of the process PID when one is given
# (empty: any), other than the windows EXCEPT... ; fails while there is none.
window_named() { # PATTERN [PID [EXCEPT...]]
    local pattern=$1 owner=${2:-}
    shift $(($# < 2 ? $# : 2))
    local found
    if [ -n "$owner" ]; then
        found=$(xdotool search --all --onlyvisible --pid "$owner" --name "$pattern" 2>/dev/null) || true
    else
        found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null) || true
    fi
    local w e
    for w in $found; do
        for e in "$@"; do [ "$w" = "$e" ] && continue 2; done
        echo "$w"
        return 0
    done
    return 1
}
# The visible windows of the process PID, and whether the window WID is one of them.
windows_now() { xdotool search --all --onlyvisible --pid "$1" --name '' 2>/dev/null || true; }
shown() { windows_now "$1" | grep -qx "$2"; } # PID WID
hidden() { ! shown "$1" "$2"; }               # PID WID
no_window() { ! window_named "$@" >/dev/null; } # as window_named: there is none
# The window WID stands where the program centres it on the screen (the menu after the intro).
centred() { # WID
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
    read -r sw sh < <(xdotool getdisplaygeometry)
    local dx=$((2 * X - (sw - WIDTH))) dy=$((2 * Y - (sh - HEIGHT)))
    ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}
# The colour of one pixel of the screen as "R G B".
pixel() { # X Y
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | tail -n 1
}
# Opens the table's pop-up menu of the window WID of process PID with the right button at the
# screen point X Y. The table ignores the button while it is busy, so it is pressed again until
# the menu shows.
popup_up() { window_named '' "$1" "$2" >/dev/null; } # PID WID
open_popup() {                                        # PID WID X Y
    popup_up "$1" "$2" && return 0
    xdotool mousemove "$3" "$4" click 3
    wait_for 2 popup_up "$1" "$2"
}
# A fingerprint of what the screen shows in a rectangle, and the wait for it to change.
picture_of() { import -window root -crop "$3x$4+$1+$2" rgb:- 2>/dev/null | md5sum; } # X Y W H
picture_changed() { [ "$(picture_of "$2" "$3" "$4" "$5")" != "$1" ]; }  # BEFORE X Y W H
# The intro of the window WID is drawn (its grey panel stands where the black was), so a click
# or a key now ends it rather than reaching a window not yet started.
intro_drawn() { # WID
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
    [ "$(pixel $((X + 140)) $((Y + 440)))" = "192 192 192" ]
}

# A start of the program that died before its window showed is told, with the reason, and
# allowed once in a test; a second one fails it (the caller's fail).
restarts=0
restart_allowed() { # REASON
    restarts=$((restarts + 1))
    echo "RESTART: $1"
    ((restarts <= 1)) || fail "the program ended before its window showed a second time: $1"
}
