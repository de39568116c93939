# A fatal signal ends FitLedger with the signal's status and the terminal restored.
# FitLedger runs under sh -c, so that an interactive shell's own handling of a
# child killed by SIGINT does not hide the status.
. "$(dirname "$0")/tmux_drive.sh"
td_start
td_tty_saved
for sig in INT TERM HUP SEGV; do
    td_run "sh -c '\"\$FITLEDGER\"; echo $sig''-STATUS=\$?'"
    td_wait_text 'F i t L e d g e r'
    pid=$(td_child_pid)
    [ -n "$pid" ] || td_fail "no FitLedger process"
    kill -s "$sig" "$pid"
    td_wait_text "$sig-STATUS=$((128 + $(kill -l "$sig")))"
    td_wait_exit 0
    td_tty_same
done
