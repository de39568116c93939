# A terminal window closed while FitLedger runs under an interactive bash: bash
# passes its SIGHUP on to FitLedger and the kernel sends another as bash ends.
# Neither may end FitLedger before it has kept the day it was editing.
. "$(dirname "$0")/tmux_drive.sh"
command -v bash >/dev/null 2>&1 || { echo "bash is not installed: skipped"; exit 77; }
td_start
charts="$TD_DIR/CHARTS"
td_blank_chart_made

td_tmux new-window -d -t e2e -n w2 -c "$TD_DIR" \
    "exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i" || td_fail "no bash window"
td_until td2_has_text '$' || td_fail "no bash prompt"
td2_keys -l '"$FITLEDGER"'
td2_keys Enter
td2_into_chart
td2_enter_weight 150
pid=$(pgrep -P "$(td2_pid)" | head -n 1)
[ -n "$pid" ] || td_fail "FitLedger is not running under bash"
td2_close_keeps_day "$pid"
ls "$charts" | grep -q tmp && td_fail "a temporary file was left behind"
exit 0
