# fitledger export of a password-protected chart asks on the terminal: what is
# typed is not echoed, the terminal modes come back, the right password exports
# the chart and a wrong one ends with exit code 1.
. "$(dirname "$0")/tmux_drive.sh"
td_start
cp "$FITLEDGER_PROGFILES/sample.cht" "$TD_DIR/locked.cht" || td_fail "no sample.cht in the build"
# The header's password (offset 40, 10 bytes) and its protection switch (offset 95).
printf 'Walk\0\0\0\0\0\0' | dd of="$TD_DIR/locked.cht" bs=1 seek=40 conv=notrunc 2>/dev/null
printf '\001' | dd of="$TD_DIR/locked.cht" bs=1 seek=95 conv=notrunc 2>/dev/null
td_tty_saved

td_run '"$FITLEDGER" export locked.cht -o out.csv'
td_wait_text 'Password for chart "*** From SAMPLE.CHT ***":'
td_text Walk
td_keys Enter
td_wait_exit 0
td_lacks_text 'Walk' || td_fail "the password was echoed"
td_tty_same
grep -q '^date,weight_lb,' "$TD_DIR/out.csv" || td_fail "no CSV written"

td_run '"$FITLEDGER" export locked.cht'
td_wait_text 'Password for chart'
td_text walk
td_keys Enter
td_wait_exit 1
td_wait_text 'wrong password'
td_tty_same
