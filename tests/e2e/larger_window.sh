# In a pane larger than 80 x 25 (100 x 30) the screen stands at the top left, looking
# exactly as it does at 80 x 25, and nothing is drawn beyond it: the goal display and
# the daily screen (windows as wide as the screen, on a terminal without background-
# colour erase), and the text 35-day view with its scale down the left edge.
. "$(dirname "$0")/tmux_drive.sh"
td_start --size 100x30

# Every cell right of column 80 and below row 25 as the terminal's own blank.
beyond_blank() {
    td_looks | awk -F'|' '
        NR <= 25 { for (i = 81; i <= 100; i++) if ($i != " /-1") bad = 1 }
        NR > 25 && NR <= 30 { for (i = 1; i <= 100; i++) if ($i != " /-1") bad = 1 }
        END { exit bad }'
}
top_left() { td_looks | head -n 25 | cut -d'|' -f1-80; }
looks_as() { [ "$(top_left)" = "$1" ]; }
# The screen now, compared with itself redrawn in an 80 x 25 pane and back at 100 x 30.
check_screen() {
    local what=$1 shown
    beyond_blank || td_fail "$what: cells drawn beyond the 80 x 25 screen"
    shown=$(top_left)
    td_resize 80 25
    td_until looks_as "$shown" || td_fail "$what: the 80 x 25 pane shows another screen"
    td_resize 100 30
    td_until looks_as "$shown" || td_fail "$what: not drawn again at 100 x 30"
    beyond_blank || td_fail "$what: cells drawn beyond the screen after the resize"
}

td_sample_goals
td_wait_text 'Goal Statements'
check_screen "the goal display"
td_keys x
td_wait_text '- CHART MENU -'
td_keys Enter
td_wait_text '- DAILY ENTRY MENU -'
check_screen "the daily screen"
td_keys Escape
td_wait_gone '- DAILY ENTRY MENU -'
td_keys 3 Enter
td_wait_text '- VIEWS MENU -'
td_keys 1 Enter
td_wait_text "Year's High:"
check_screen "the text 35-day view"
td_keys Escape
td_wait_text '- VIEWS MENU -'
td_keys Escape
td_wait_text '- CHART MENU -'
td_keys Escape
td_wait_text 'P. Personal Charts'
td_quit
