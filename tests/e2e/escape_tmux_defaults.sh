# With tmux's own settings (escape-time 500 ms) a lone ESC still reaches FitLedger
# as a key at once. TERM=xterm (8 colours, as many terminals claim) gets the ANSI
# palette: the white-on-red label is ANSI red (41), where CGA's own number would
# have given blue.
. "$(dirname "$0")/tmux_drive.sh"
td_start --tmux-defaults
td_tty_saved
td_run '"$FITLEDGER"'
td_past_splash
td_quit
td_tty_same

td_run 'TERM=xterm "$FITLEDGER"'
td_past_splash
td_capture -e | head -n 1 | grep -qE '\[([0-9;]*;)?41m' || td_fail "label not ANSI red"
td_quit
td_tty_same
