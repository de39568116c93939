# A terminal type unknown here: one of the xterm family is drawn as
# xterm-256color, and FitLedger says so once when it ends; any other ends with
# the reason and names the package with more terminal types.
. "$(dirname "$0")/tmux_drive.sh"
td_start
td_run 'TERM=xterm-fitledger-unknown "$FITLEDGER"'
td_past_splash
td_quit
td_wait_text 'the terminal type "xterm-fitledger-unknown" is not known here'
[ "$(td_capture | grep -c 'is not known here')" = 1 ] || td_fail "not said exactly once"

td_run 'TERM=fitledger-unknown "$FITLEDGER"'
td_wait_exit 1
td_wait_text 'Debian package ncurses-term'
