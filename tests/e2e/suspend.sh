# Ctrl-Z, and SIGTSTP from outside, stop FitLedger as they stop any full-screen
# program: the terminal comes back to the shell in its own modes, the prompt works,
# and fg brings back the identical screen with the chart and the field being typed
# in as they were; the unsaved weight is then saved on leaving.
. "$(dirname "$0")/tmux_drive.sh"
td_start
td_tty_saved
charts="$TD_DIR/CHARTS"

td_run '"$FITLEDGER"'
td_blank_chart
pid=$(td_child_pid)
td_keys Enter
td_wait_text '- DAILY ENTRY MENU -'
td_keys 1 Enter
td_wait_text 'Pounds:'
td_text 150
td_keys Enter
td_wait_text '150 lbs'
shown=$(td_looks)

# Ctrl-Z: the shell sees the job stop (status 128 + SIGTSTP) and has the terminal.
td_keys C-z
td_wait_exit $((128 + $(kill -l TSTP)))
td_tty_same
td_text "echo PROMPT''-WORKS"
td_keys Enter
td_wait_text 'PROMPT-WORKS'
td_text "fg; echo FG1''-EXIT=\$?"
td_keys Enter
td_until td_looks_as "$shown" || td_fail "fg did not bring back the daily screen as it was"

# SIGTSTP from outside, in the middle of typing a weight.
td_keys 1 Enter
td_wait_text 'Pounds:'
td_text 16
td_wait_text '16_'
shown=$(td_looks)
kill -s TSTP "$pid"
td_wait_text "FG1-EXIT=$((128 + $(kill -l TSTP)))"
td_tty_same
td_text "fg; echo FG2''-EXIT=\$?"
td_keys Enter
td_until td_looks_as "$shown" || td_fail "fg did not bring back the field being typed in"
td_text 2
td_keys Enter
td_wait_text '162 lbs'

td_keys Escape
td_wait_gone '- DAILY ENTRY MENU -'
td_keys Escape
td_wait_text 'Save Changes?'
td_keys Enter
td_wait_text 'P. Personal Charts'
td_keys Escape
td_wait_text 'Exit Program? [YES/No]'
td_keys Enter
td_wait_text 'FG2-EXIT=0'
td_tty_same
(cd "$TD_DIR" && "$FITLEDGER" export) | grep -q '^[0-9-]*,162,' ||
    td_fail "the weight typed around the stops was not saved: $(cd "$TD_DIR" && "$FITLEDGER" export)"
[ -e "$charts/FITLEDGR.000.unsaved" ] && td_fail "a recovery file was left"
exit 0
