# A window smaller than 80 x 25 shows a notice instead of the screen; growing it
# again brings the whole screen back.
. "$(dirname "$0")/tmux_drive.sh"
td_start
td_run '"$FITLEDGER"'
td_past_splash
td_resize 70 20
td_wait_text 'Please make this window larger'
td_resize 80 25
td_wait_row 0 ' FitLedger v1.00 '
td_wait_gone 'Please make this window larger'
td_quit
