# tmux_drive.sh: drives a program through a real terminal (a tmux pane, 80 x 25 unless told)
# for the end-to-end tests. A scenario script sources it and calls its functions:
#
#   . "$(dirname "$0")/tmux_drive.sh"
#   td_start                  # private tmux server (own socket, escape-time 0,
#                             # TERM=tmux-256color) running a plain sh in an 80 x 25
#                             # pane, in a fresh temporary program directory $TD_DIR
#                             # (FITLEDGER_DIR; HOME is a fresh folder too)
#   td_start --tmux-defaults  # the same with tmux's own settings (escape-time 500 ms,
#                             # TERM=screen with 8 colours); only the status bar is off
#   td_start --size 100x30    # a pane of another size, COLSxROWS (with either of the above)
#   td_run '"$FITLEDGER"'     # types a command line at the shell prompt and runs it;
#                             # the shell prints RUN<n>-EXIT=<code> when it ends
#   td_wait_row 0 ' FitLedger v1.00 '  # waits until row 0 holds the text
#   td_wait_text 'text'       # waits until the pane shows the text anywhere
#   td_wait_gone 'text'       # waits until the pane no longer shows the text
#   td_keys Escape            # tmux key names: Enter Escape Home End F1 BTab C-c x ...
#   td_text 'abc'             # literal text
#   td_bytes 1b 5b 31 31 7e   # raw bytes in hex, in one write (escape sequences)
#   td_wait_exit 0            # waits for the last td_run to end; fails on another code
#   td_tty_saved; td_tty_same # saves the pane's terminal modes (stty -g) before a run,
#                             # then checks that they are back afterwards
#   td_capture [-e]           # prints the pane (-e: with colour escapes)
#   td_looks                  # the pane's characters and shown colours, cell by cell
#   td_until td_looks_as "$x" # waits until the pane looks as a td_looks taken before
#   td_row N                  # prints row N (0..24)
#   td_child_pid              # pid of the program the pane's shell is running
#                             # (the innermost one, past an sh -c)
#   td_resize COLS ROWS       # resizes the pane's window
#   td_fail 'message'         # prints the message and the pane, ends the scenario (1)
#   td_past_splash            # FitLedger: waits for the splash screen, presses a key,
#                             # waits for the title line and the main menu
#   td_quit                   # FitLedger: ESC at the main menu, RETURN at the exit
#                             # prompt, waits for exit code 0
#   td_blank_chart            # FitLedger, started: a first run without sample.cht
#                             # (message 8), up to the chart menu of the blank chart
#   td_blank_chart_made       # FitLedger run once to make a blank chart, then left
#   td_sample_goals           # FitLedger started on a first run with sample.cht, up to
#                             # the sample's goal display
#   td2_start                 # a second FitLedger in a window of its own (w2), in
#                             # $TD_DIR; td2_wait_text, td2_keys and td2_pid act on it
#   td2_into_chart            # w2's FitLedger from its splash to the chart menu
#   td2_enter_weight 150      # w2: the weight typed on the opening day, left there
#   td2_close_keeps_day PID   # closes w2, waits for FitLedger (PID) to end, checks the
#                             # day was kept beside chart 1 of $TD_DIR/CHARTS, not in it
#
# Waits give up after $TD_TIMEOUT seconds (default 10) with td_fail. On exit a trap
# ends this scenario's tmux server and removes its directories. The programs under
# test come from the environment (e2e.cmake sets them): $FITLEDGER and
# $FITLEDGER_KEYECHO. Without tmux the scenario exits 77, which CTest reports as skipped.

command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
unset TMUX TMUX_PANE
TD_TIMEOUT=${TD_TIMEOUT:-10}
TD_RUNS=0
TD_TMP=""

td_tmux() { tmux -S "$TD_TMP/sock" "$@"; }

td_stop() {
    if [ -n "$TD_TMP" ]; then
        td_tmux kill-server >/dev/null 2>&1
        rm -rf "$TD_TMP"
        TD_TMP=""
    fi
}
trap td_stop EXIT

td_start() {
    local defaults="" cols=80 rows=25
    while [ $# -gt 0 ]; do
        case $1 in
            --tmux-defaults) defaults=1 ;;
            --size)
                cols=${2%x*} rows=${2#*x}
                shift
                ;;
            *) td_fail "td_start: unknown option $1" ;;
        esac
        shift
    done
    TD_TMP=$(mktemp -d /tmp/fitledger-e2e.XXXXXX) || exit 1
    TD_DIR="$TD_TMP/prog"
    mkdir -p "$TD_DIR" "$TD_TMP/home"
    # FitLedger's program directory, for every window; a home of its own, so no
    # run reaches the real ~/fitledger.
    export FITLEDGER_DIR="$TD_DIR" HOME="$TD_TMP/home"
    # A status bar would take the 25th row from the pane.
    echo "set -g status off" >"$TD_TMP/tmux.conf"
    if [ -z "$defaults" ]; then
        {
            echo "set -g escape-time 0"
            echo "set -g default-terminal tmux-256color"
        } >>"$TD_TMP/tmux.conf"
    fi
    # A plain shell with a known prompt; nothing from the caller's terminal settings.
    td_tmux -f "$TD_TMP/tmux.conf" new-session -d -s e2e -x "$cols" -y "$rows" -c "$TD_DIR" \
        "exec env -u NO_COLOR -u ESCDELAY -u LINES -u COLUMNS -u LANGUAGE \
         LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' \
         FITLEDGER='${FITLEDGER:-}' FITLEDGER_KEYECHO='${FITLEDGER_KEYECHO:-}' sh" ||
        td_fail "tmux would not start"
    td_wait_text '$'
}

td_capture() { td_tmux capture-pane -p -J "$@" -t e2e; }
# What the pane shows, cell by cell, however the escapes that drew it went.
td_looks() { td_capture -e | "$FITLEDGER_SCREEN_LOOKS"; }
# True when the pane looks as $1 (a td_looks taken before): td_until td_looks_as "$x"
# captures the pane again on every try.
td_looks_as() { [ "$(td_looks)" = "$1" ]; }
td_row() { td_tmux capture-pane -p -N -t e2e -S "$1" -E "$1"; }

td_fail() {
    echo "FAIL: $*" >&2
    if [ -n "$TD_TMP" ]; then
        echo "---- pane ----" >&2
        td_tmux capture-pane -p -t e2e >&2
        echo "--------------" >&2
    fi
    exit 1
}

# td_until CMD...: runs CMD until it succeeds or the time is up.
td_until() {
    local tries=$((TD_TIMEOUT * 20))
    while [ $tries -gt 0 ]; do
        "$@" && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}

td_has_text() { td_capture | grep -qF -- "$1"; }
td_lacks_text() { ! td_has_text "$1"; }
td_row_has() { td_row "$1" | grep -qF -- "$2"; }

td_wait_text() { td_until td_has_text "$1" || td_fail "no '$1' on the screen"; }
td_wait_gone() { td_until td_lacks_text "$1" || td_fail "'$1' stays on the screen"; }
td_wait_row() { td_until td_row_has "$1" "$2" || td_fail "no '$2' in row $1"; }

td_keys() { td_tmux send-keys -t e2e "$@"; }
td_text() { td_tmux send-keys -t e2e -l -- "$1"; }
td_bytes() { td_tmux send-keys -t e2e -H "$@"; }

td_run() {
    TD_RUNS=$((TD_RUNS + 1))
    # The quotes keep the typed line itself from looking like the shell's answer.
    td_text "$1; echo RUN$TD_RUNS''-EXIT=\$?"
    td_keys Enter
}

td_wait_exit() {
    local want=$1 got
    td_until td_has_text "RUN$TD_RUNS-EXIT=" || td_fail "run $TD_RUNS did not end"
    got=$(td_capture | grep -o "RUN$TD_RUNS-EXIT=[0-9]*" | tail -n 1)
    [ "$got" = "RUN$TD_RUNS-EXIT=$want" ] || td_fail "run $TD_RUNS ended with ${got#*=}, not $want"
}

td_tty_saved() {
    td_text "stty -g >'$TD_TMP/tty.saved'; echo SAVED''-$TD_RUNS"
    td_keys Enter
    td_wait_text "SAVED-$TD_RUNS"
}

td_tty_same() {
    td_text "stty -g | cmp -s - '$TD_TMP/tty.saved' && echo TTY''-SAME-$TD_RUNS || echo TTY''-DIFF-$TD_RUNS"
    td_keys Enter
    td_until td_has_text "TTY-SAME-$TD_RUNS" ||
        td_fail "terminal modes not restored after run $TD_RUNS"
}

td_child_pid() {
    # The innermost process below the pane's shell (past any sh -c in between).
    local pid child
    pid=$(td_tmux display-message -p -t e2e '#{pane_pid}')
    child=$(pgrep -P "$pid" | head -n 1)
    while [ -n "$child" ]; do
        pid=$child
        child=$(pgrep -P "$pid" | head -n 1)
    done
    echo "$pid"
}

td_resize() { td_tmux resize-window -t e2e -x "$1" -y "$2"; }

td_past_splash() {
    td_wait_text 'F i t L e d g e r'
    td_keys x
    td_wait_row 0 ' FitLedger v1.00 '
    td_wait_text 'P. Personal Charts'
}

td_quit() {
    td_keys Escape
    td_wait_text 'Exit Program? [YES/No]'
    td_keys Enter
    td_wait_exit 0
}

td_blank_chart() {
    td_past_splash
    td_keys P Enter
    td_wait_text 'Initialize Chart Data Directory'
    td_keys Enter
    td_wait_text 'No tutorial!'
    td_keys x
    td_wait_text '- CHART MENU -'
}

td_blank_chart_made() {
    td_run '"$FITLEDGER"'
    td_blank_chart
    td_keys Escape
    td_wait_text 'P. Personal Charts'
    td_quit
}

td_sample_goals() {
    cp "$FITLEDGER_PROGFILES/sample.cht" "$TD_DIR/" || td_fail "no sample.cht in the build"
    td_run '"$FITLEDGER"'
    td_past_splash
    td_keys P Enter
    td_wait_text 'Initialize Chart Data Directory'
    td_keys Enter
    td_wait_text 'Press Any Key to Continue'
}

td2_start() {
    td_tmux new-window -d -t e2e -n w2 -c "$TD_DIR" \
        "exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 '$FITLEDGER'" || td_fail "no second window"
}
td2_has_text() { td_tmux capture-pane -p -t e2e:w2 | grep -qF -- "$1"; }
td2_wait_text() { td_until td2_has_text "$1" || td_fail "no '$1' in the second window"; }
td2_keys() { td_tmux send-keys -t e2e:w2 "$@"; }
td2_pid() { td_tmux display-message -p -t e2e:w2 '#{pane_pid}'; }
td2_into_chart() {
    td2_wait_text 'F i t L e d g e r'
    td2_keys x
    td2_wait_text 'P. Personal Charts'
    td2_keys P Enter
    td2_wait_text 'Press Any Key to Continue'
    td2_keys x
    td2_wait_text '- CHART MENU -'
}
td2_enter_weight() {
    td2_keys Enter
    td2_wait_text '- DAILY ENTRY MENU -'
    td2_keys 1 Enter
    td2_wait_text 'Pounds:'
    td2_keys -l "$1"
    td2_keys Enter
    td2_wait_text "$1 lbs"
}
td2_close_keeps_day() {
    local pid=$1 charts="$TD_DIR/CHARTS"
    td_tmux kill-window -t e2e:w2
    gone() { ! kill -0 "$pid" 2>/dev/null; }
    td_until gone || td_fail "FitLedger still runs after its window closed"
    # The chart with its day (1056 bytes), then the blank chart file it was read
    # from (928), which a merge with another machine's save needs.
    [ "$(stat -c %s "$charts/FITLEDGR.000.unsaved" 2>/dev/null)" = $((1056 + 928)) ] ||
        td_fail "no recovery file with the day: $(ls -la "$charts")"
    [ "$(stat -c %s "$charts/FITLEDGR.000")" = 928 ] || td_fail "the chart itself was written"
}
