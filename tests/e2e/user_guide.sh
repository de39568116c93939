# The user guide through a real terminal: U in the main menu starts manual.exe,
# the contents lead by keys to the 35-day graph pages, ESC twice comes back to
# FitLedger's main menu exactly as it was (characters and colours), and the
# terminal is restored when FitLedger ends. Ctrl-Z in the guide stops both programs
# and fg brings both back.
. "$(dirname "$0")/tmux_drive.sh"
td_start
for f in manual.exe FITLEDGR.WAY; do
    cp -p "$FITLEDGER_PROGFILES/$f" "$TD_DIR/" || td_fail "no $f in the build"
done
td_tty_saved

td_run '"$FITLEDGER"'
td_past_splash
td_keys U
td_wait_text 'Topical details.  Factoids.  Navigational help.'
before=$(td_looks)

td_keys Enter
td_wait_text 'Contents of the User Guide'
td_wait_text 'Welcome to FitLedger'
# Ctrl-Z in the guide stops FitLedger with it; fg brings back the guide.
contents=$(td_looks)
td_keys C-z
td_wait_exit $((128 + $(kill -l TSTP)))
td_text "fg; echo FG''-EXIT=\$?"
td_keys Enter
td_until td_looks_as "$contents" || td_fail "fg did not bring back the guide's contents"
# Page 16 is fifteen lines below the first.
for _ in $(seq 15); do td_keys Down; done
td_keys Enter
td_wait_row 0 'Graphs:  The 35 Day Sliding View'
td_wait_text 'Keys move the chart paper, not a cursor:'
td_keys PageDown
td_wait_row 0 'Graphs:  The 35 Detailed Days'
td_keys F1
td_wait_text 'Reading a Page'
td_keys x
td_wait_gone 'Reading a Page'
td_keys Escape
td_wait_text 'Contents of the User Guide'
td_keys Escape
td_wait_gone 'Contents of the User Guide'
td_wait_text 'P. Personal Charts'

td_until td_looks_as "$before" ||
    td_fail "the main menu did not come back as it was"
td_keys Escape
td_wait_text 'Exit Program? [YES/No]'
td_keys Enter
td_wait_text 'FG-EXIT=0'
td_tty_same
