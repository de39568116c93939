# The terminal comes back however the program ends: an uncaught exception (exit
# code 1, its message on stderr) and exit() from deep inside (the atexit path).
. "$(dirname "$0")/tmux_drive.sh"
td_start
td_tty_saved

td_run '"$FITLEDGER_KEYECHO"'
td_wait_text 'Type keys; q ends.'
td_text E
td_wait_exit 1
td_wait_text 'keyecho was told to fail'
td_tty_same

td_run '"$FITLEDGER_KEYECHO"'
td_wait_text 'Type keys; q ends.'
td_text X
td_wait_exit 3
td_tty_same
td_lacks_text 'Type keys; q ends.' || td_fail "the full screen stayed after exit()"
