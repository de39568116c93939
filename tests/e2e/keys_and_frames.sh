# Through a real terminal: frames arrive as Unicode box characters, keys arrive
# as PC KeyCodes (also the sequences terminfo does not name), Ctrl-C is a key,
# and the exit line stays on the console after the full screen ends.
. "$(dirname "$0")/tmux_drive.sh"
td_start
td_run '"$FITLEDGER_KEYECHO"'
td_wait_text 'Type keys; q ends.'
td_wait_row 3 '╔'
td_wait_row 3 '═ Keys ═'
td_wait_row 8 '╚'

n=0
# expect NAME: the last key typed shows up in the log as "#<n> NAME".
expect() {
    n=$((n + 1))
    td_wait_row 6 "#$n $1"
}
td_keys Home; expect HOME
td_keys End; expect END
td_keys F1; expect F1
td_keys F12; expect F12
td_keys BTab; expect S-TAB
td_keys PPage; expect PGUP
td_keys DC; expect DEL
td_keys BSpace; expect BKSP
td_keys Enter; expect RET
td_keys C-c; expect 0x2E03
td_text a; expect "'a'"
td_keys Escape; expect ESC
td_bytes 1b 5b 31 31 7e; expect F1     # PuTTY / rxvt F1
td_bytes 1b 5b 37 7e; expect HOME      # rxvt Home
td_bytes 1b 5b 5b 41; expect F1        # linux console F1
td_bytes 1b 09; expect S-TAB           # ESC Tab
td_bytes 1b 78; expect ESC; expect "'x'"  # Alt+x: ESC, then x

td_text q
td_wait_exit 0
td_wait_text 'keyecho done'
