# Two FitLedgers on one Data Directory: while the first has a chart open, the second
# says so and goes back to its main menu, writing nothing; once the first has left
# its chart, the second opens it.
. "$(dirname "$0")/tmux_drive.sh"
td_start
charts="$TD_DIR/CHARTS"
td_run '"$FITLEDGER"'
td_blank_chart
td_keys Escape
td_wait_text 'P. Personal Charts'
td_quit

# The first one, in a window of its own, opens the chart.
td2_start
td2_wait_text 'F i t L e d g e r'
td2_keys x
td2_wait_text 'P. Personal Charts'
td2_keys P Enter
td2_wait_text 'Press Any Key to Continue'
td2_keys x
td2_wait_text '- CHART MENU -'

before=$(cd "$TD_DIR" && cat fitledgr.sys CHARTS/* | md5sum)
td_run '"$FITLEDGER"'
td_past_splash
td_keys P Enter
td_wait_text 'Charts in use by another FitLedger.'
td_keys x
td_wait_text 'P. Personal Charts'
[ "$(cd "$TD_DIR" && cat fitledgr.sys CHARTS/* | md5sum)" = "$before" ] || td_fail "files changed"

# The first one leaves its chart: now the second gets in.
td2_keys Escape
td2_wait_text 'P. Personal Charts'
td_keys P Enter
td_wait_text 'Press Any Key to Continue'
td_keys x
td_wait_text '- CHART MENU -'
td_keys Escape
td_wait_text 'P. Personal Charts'
td_quit
