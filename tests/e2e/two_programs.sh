# Two FitLedgers on one Data Directory, the first in a window of its own. While the
# first has the chart open, the second says so and stays in its main menu, writing
# nothing. Closing the first one's window (tmux kills the pane: SIGHUP, and the
# terminal itself is gone) ends it and keeps the day it was editing beside the
# chart; the second then opens the chart, is offered the kept changes, and "no"
# removes them.
. "$(dirname "$0")/tmux_drive.sh"
td_start
charts="$TD_DIR/CHARTS"
td_blank_chart_made

td2_start
td2_into_chart

files() { (cd "$TD_DIR" && cat fitledgr.sys CHARTS/* | md5sum); }
before=$(files)
td_run '"$FITLEDGER"'
td_past_splash
td_keys P Enter
td_wait_text 'Charts in use by another FitLedger.'
td_keys x
td_wait_text 'P. Personal Charts'
[ "$(files)" = "$before" ] || td_fail "the second FitLedger changed files"

td2_enter_weight 150
td2_close_keeps_day "$(td2_pid)"

td_keys P Enter
td_wait_text 'Press Any Key to Continue'
td_keys x
td_wait_text 'Recover unsaved changes? [YES/No]'
td_keys n Enter
td_wait_text '- CHART MENU -'
td_keys Escape
td_wait_text 'P. Personal Charts'
td_quit
[ ! -e "$charts/FITLEDGR.000.unsaved" ] || td_fail "the recovery file stayed after no"
[ "$(stat -c %s "$charts/FITLEDGR.000")" = 928 ] || td_fail "the chart was written"
