# FitLedger starts in an 80 x 25 pane, draws its title line on the blue desktop,
# ends on a key with exit code 0 and gives the terminal back as it found it.
. "$(dirname "$0")/tmux_drive.sh"
td_start
td_tty_saved
td_run '"$FITLEDGER"'
td_wait_row 0 ' FitLedger v1.00 '
# CGA colours as fixed xterm-256 indices: white on red label, blue desktop.
td_capture -e | head -n 1 | grep -qF '38;5;231' || td_fail "title label not white"
td_capture -e | sed -n 2p | grep -qF '48;5;19' || td_fail "desktop not CGA blue"
td_keys x
td_wait_exit 0
td_tty_same
td_lacks_text 'FitLedger v1.00' || td_fail "the full screen stayed after the end"
