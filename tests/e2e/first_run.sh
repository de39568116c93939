# A newcomer's first run in a real terminal: the Data Directory dialog proposes
# <program directory>/CHARTS, the sample chart is installed and its goals shown, the
# sample's weight of 31 December is replaced and saved on leaving, and a second start
# opens the Current Chart from the settings and directory files with the new weight.
. "$(dirname "$0")/tmux_drive.sh"
td_start
cp "$FITLEDGER_PROGFILES/sample.cht" "$TD_DIR/" || td_fail "no sample.cht in the build"
sample_size=$(stat -c %s "$TD_DIR/sample.cht")

td_run '"$FITLEDGER"'
td_past_splash
td_keys P Enter
td_wait_text 'Initialize Chart Data Directory'
td_wait_text "$TD_DIR/CHARTS"
td_keys Enter
td_wait_text 'Goal Statements'
td_wait_text 'Press Any Key to Continue'
td_keys x
td_wait_row 0 'Current Chart:  *** From SAMPLE.CHT ***'
td_wait_text '- CHART MENU -'
td_keys Enter
td_wait_text '- DAILY ENTRY MENU -'
go_to_new_years_eve() {
    td_keys c Enter
    td_wait_text 'Enter mm/dd:'
    td_text 1231
    td_keys Enter
    td_wait_text 'Thursday December 31, 1992'
}
go_to_new_years_eve
td_wait_text '152 lbs  ( 68.9 kg)'
td_keys 1 Enter
td_wait_text 'Pounds:'
td_text 150
td_keys Enter
td_wait_text '150 lbs  ( 68.0 kg)'
td_keys Escape
td_wait_gone '- DAILY ENTRY MENU -'
td_keys Escape
td_wait_text 'Save Changes?'
td_keys Enter
td_wait_gone 'Save Changes?'
td_wait_text 'P. Personal Charts'
td_quit

[ "$(stat -c %s "$TD_DIR/fitledgr.sys")" = 116 ] || td_fail "settings file is not 116 bytes"
[ "$(stat -c %s "$TD_DIR/CHARTS/FITLEDGR.DIR")" = 562 ] || td_fail "directory file is not 562 bytes"
[ "$(stat -c %s "$TD_DIR/CHARTS/FITLEDGR.000")" = "$sample_size" ] ||
    td_fail "the chart gained or lost a day record"
cmp -s "$TD_DIR/sample.cht" "$TD_DIR/CHARTS/FITLEDGR.000" && td_fail "the changed weight was not saved"

td_run '"$FITLEDGER"'
td_past_splash
td_keys P Enter
td_wait_text 'Goal Statements'
td_keys x
td_wait_row 0 'Current Chart:  *** From SAMPLE.CHT ***'
td_keys Enter
td_wait_text '- DAILY ENTRY MENU -'
go_to_new_years_eve
td_wait_text '150 lbs  ( 68.0 kg)'
td_keys Escape Escape
td_wait_text 'P. Personal Charts'
td_lacks_text 'Save Changes?' || td_fail "an unchanged chart asked to be saved"
td_quit
