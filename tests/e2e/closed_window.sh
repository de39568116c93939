# Closing the terminal window FitLedger runs in (tmux kills the pane: SIGHUP, and
# the terminal itself is gone) keeps the day being edited in a recovery file beside
# the chart, and the process ends instead of spinning on a dead terminal.
. "$(dirname "$0")/tmux_drive.sh"
td_start
charts="$TD_DIR/CHARTS"

# A first run without a sample leaves a blank chart.
td_run '"$FITLEDGER"'
td_blank_chart
td_keys Escape
td_wait_text 'P. Personal Charts'
td_quit

# A second start in a window of its own.
td_tmux new-window -d -t e2e -n w2 -c "$TD_DIR" \
    "exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 '$FITLEDGER'" || td_fail "no second window"
w2_has() { td_tmux capture-pane -p -t e2e:w2 | grep -qF -- "$1"; }
w2_wait() { td_until w2_has "$1" || td_fail "no '$1' in the second window"; }
w2_keys() { td_tmux send-keys -t e2e:w2 "$@"; }
w2_wait 'F i t L e d g e r'
w2_keys x
w2_wait 'P. Personal Charts'
w2_keys P Enter
w2_wait 'Press Any Key to Continue'
w2_keys x
w2_wait '- CHART MENU -'
w2_keys Enter
w2_wait '- DAILY ENTRY MENU -'
w2_keys 1 Enter
w2_wait 'Pounds:'
w2_keys -l 150
w2_keys Enter
w2_wait '150 lbs'
pid=$(td_tmux display-message -p -t e2e:w2 '#{pane_pid}')
td_tmux kill-window -t e2e:w2
gone() { ! kill -0 "$pid" 2>/dev/null; }
td_until gone || td_fail "FitLedger still runs after its window closed"
[ "$(stat -c %s "$charts/FITLEDGR.000.unsaved" 2>/dev/null)" = 1056 ] ||
    td_fail "no recovery file with the day: $(ls -la "$charts")"
[ "$(stat -c %s "$charts/FITLEDGR.000")" = 928 ] || td_fail "the chart itself was written"
exit 0
