# A closed terminal window (SIGHUP) in the middle of an edit keeps the changed chart
# beside its file; the next opening offers it back and yes makes it the chart to
# save. A write past the file-size limit (SIGXFSZ ignored) fails as a write: message
# 12, the chart stays open with its edits, and the terminal comes back whole.
. "$(dirname "$0")/tmux_drive.sh"
td_start
td_tty_saved
charts="$TD_DIR/CHARTS"

# First run without a sample: a blank chart of today's year.
td_run '"$FITLEDGER"'
td_blank_chart
enter_weight() {
    td_keys Enter
    td_wait_text '- DAILY ENTRY MENU -'
    td_keys 1 Enter
    td_wait_text 'Pounds:'
    td_text "$1"
    td_keys Enter
    td_wait_text "$1 lbs"
}
enter_weight 150
pid=$(td_child_pid)
kill -s HUP "$pid"
td_wait_exit $((128 + $(kill -l HUP)))
td_tty_same
[ -f "$charts/FITLEDGR.000.unsaved" ] || td_fail "no recovery file"
[ "$(stat -c %s "$charts/FITLEDGR.000")" = 928 ] || td_fail "the chart itself was written"

td_run '"$FITLEDGER"'
td_past_splash
td_keys P Enter
td_wait_text 'Press Any Key to Continue'
td_keys x
td_wait_text 'Recover unsaved changes? [YES/No]'
td_keys Enter
td_wait_text '- CHART MENU -'
td_keys Escape
td_wait_text 'Save Changes?'
td_keys Enter
td_wait_text 'P. Personal Charts'
td_quit
[ "$(stat -c %s "$charts/FITLEDGR.000")" = 1056 ] || td_fail "the recovered day was not saved: $(ls -la "$charts")"
[ ! -e "$charts/FITLEDGR.000.unsaved" ] || td_fail "the recovery file stayed"

# The chart is 1056 bytes now: past a 1 KiB file-size limit every save fails.
td_run 'bash -c "ulimit -f 1; exec \"\$FITLEDGER\""'
td_past_splash
td_keys P Enter
td_wait_text 'Press Any Key to Continue'
td_keys x
td_wait_text '- CHART MENU -'
enter_weight 160
td_keys Escape
td_wait_gone '- DAILY ENTRY MENU -'
td_keys Escape
td_wait_text 'Save Changes?'
td_keys Enter
td_wait_text 'File write operation failed!'
td_keys x
td_wait_text '- CHART MENU -'
td_keys Escape
td_wait_text 'Save Changes?'
td_keys n Enter
td_wait_text 'P. Personal Charts'
td_quit
td_tty_same
[ "$(stat -c %s "$charts/FITLEDGR.000")" = 1056 ] || td_fail "the chart was damaged"
ls "$charts" | grep -q tmp && td_fail "a temporary file was left behind"
exit 0
