# A fatal signal ends FitLedger with the signal's status and the terminal restored;
# a closed window (HUP) or a polite kill (TERM) ends it the same way after the key
# wait has seen it; PIPE and XFSZ are ignored (a failed write is reported instead).
# FitLedger runs under sh -c, so that an interactive shell's own handling of a
# child killed by SIGINT does not hide the status.
. "$(dirname "$0")/tmux_drive.sh"
td_start
td_tty_saved
for sig in INT TERM HUP SEGV USR1 USR2 ALRM; do
    td_run "sh -c '\"\$FITLEDGER\"; echo $sig''-STATUS=\$?'"
    td_wait_text 'F i t L e d g e r'
    pid=$(td_child_pid)
    [ -n "$pid" ] || td_fail "no FitLedger process"
    kill -s "$sig" "$pid"
    td_wait_text "$sig-STATUS=$((128 + $(kill -l "$sig")))"
    td_wait_exit 0
    td_tty_same
done
td_run '"$FITLEDGER"'
td_past_splash
pid=$(td_child_pid)
kill -s PIPE "$pid"
kill -s XFSZ "$pid"
sleep 0.3
kill -0 "$pid" 2>/dev/null || td_fail "PIPE or XFSZ ended FitLedger"
td_quit
td_tty_same
