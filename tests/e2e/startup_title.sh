# FitLedger starts in an 80 x 25 pane: splash screen, title line on the blue
# desktop, the main menu; ESC and RETURN at the exit prompt end it with exit code
# 0, the terminal given back as it was and the farewell text left above the prompt.
. "$(dirname "$0")/tmux_drive.sh"
td_start
td_tty_saved
td_run '"$FITLEDGER"'
td_past_splash
# CGA colours as fixed xterm-256 indices: white on red label, blue desktop.
td_capture -e | head -n 1 | grep -qF '38;5;231' || td_fail "title label not white"
td_capture -e | sed -n 2p | grep -qF '48;5;19' || td_fail "desktop not CGA blue"
# The menu frame arrives as Unicode box characters.
td_capture | grep -qF '╔' || td_fail "menu frame not drawn with box characters"
td_quit
td_tty_same
td_lacks_text 'FitLedger v1.00' || td_fail "the full screen stayed after the end"
td_wait_text 'Old habits die.  Good health!'
