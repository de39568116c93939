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
td2_start
td2_wait_text 'F i t L e d g e r'
td2_keys x
td2_wait_text 'P. Personal Charts'
td2_keys P Enter
td2_wait_text 'Press Any Key to Continue'
td2_keys x
td2_wait_text '- CHART MENU -'
td2_keys Enter
td2_wait_text '- DAILY ENTRY MENU -'
td2_keys 1 Enter
td2_wait_text 'Pounds:'
td2_keys -l 150
td2_keys Enter
td2_wait_text '150 lbs'
pid=$(td2_pid)
td_tmux kill-window -t e2e:w2
gone() { ! kill -0 "$pid" 2>/dev/null; }
td_until gone || td_fail "FitLedger still runs after its window closed"
[ "$(stat -c %s "$charts/FITLEDGR.000.unsaved" 2>/dev/null)" = 1056 ] ||
    td_fail "no recovery file with the day: $(ls -la "$charts")"
[ "$(stat -c %s "$charts/FITLEDGR.000")" = 928 ] || td_fail "the chart itself was written"
exit 0
