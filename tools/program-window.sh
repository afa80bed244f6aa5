# Sourced by the scripts that run the program in a Wine session (tools/run.sh,
# the signing, installer and news-site tests): finding its window and closing it.

# The main window's title, as the program is built with it.
program_window_title=$(head -n 1 "$(dirname "${BASH_SOURCE[0]}")/../ui/WindowTitle.txt")

# The id of the program's main window on display, or nothing.
program_window() { # display
    xwininfo -display "$1" -root -tree |
        awk -v title="\"$program_window_title\"" 'index($0, title) { print $1; exit }'
}

# Prints the window's id once it is open; fails when seconds pass first or the
# process pid ends without one.
wait_for_program_window() { # display pid seconds
    local window _
    for _ in $(seq $(($3 * 10))); do
        window=$(program_window "$1")
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Closes the program as the user would (WM_CLOSE to its windows) and waits up to
# seconds for the process pid to end; fails when it is still running.
close_program() { # session pid seconds
    tools/wine-run.sh "$1" taskkill /im Ostrafel.exe >/dev/null 2>&1 || true
    local _
    for _ in $(seq $(($3 * 10))); do
        kill -0 "$2" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$2" 2>/dev/null
}

# Starts program in the Wine session, waits up to a minute for its window, closes
# it as the user would and prints the window's id; fails when no window opened
# (what the program said is in log). Under qemu-i386 a 32-bit Wine process may
# never finish ending its threads: one that has not ended after thirty seconds
# ends with the session, made anew.
show_program_window() { # session program log
    local window pid
    tools/wine-run.sh "$1" "$2" >"$3" 2>&1 &
    pid=$!
    window=$(wait_for_program_window "$(cat "$1/display")" "$pid" 60) || true
    if ! close_program "$1" "$pid" 30; then
        tools/wine-session.sh stop "$1"
        tools/wine-session.sh start "$1" >/dev/null
    fi
    wait "$pid" || true
    [ -n "$window" ] && echo "$window"
}
