# The pixel chart in a real terminal: tmux shows neither kitty graphics nor sixel,
# so the views menu's query (answered by tmux within its time-out, and leaving
# nothing in the pane's title) gives braille cells; the chart pans, and ESC gives
# the views menu back with no cell of the picture left behind.
. "$(dirname "$0")/tmux_drive.sh"
td_start

td_sample_goals
td_keys x
td_wait_text '- CHART MENU -'
td_keys 3 Enter
td_wait_text '- VIEWS MENU -'
td_wait_text '3. 35 Detailed Days'
# tmux was asked only what it answers: nothing of the query became the pane's title.
title=$(td_tmux display-message -p -t e2e '#{pane_title}')
case $title in *Gi=*) td_fail "the query became the pane's title: $title" ;; esac
td_keys 3 Enter
td_wait_text "Year's High:"
td_keys Home
td_wait_row 24 '   Jan   2   4   6'
# Braille patterns are U+2800..U+28FF: E2 A0..A3 in UTF-8.
has_braille() { td_capture | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; }
has_braille || td_fail "no braille cells in the picture"
td_keys Escape
td_wait_text '- VIEWS MENU -'
td_wait_gone "Year's High:"
has_braille && td_fail "braille cells left behind"
td_keys Escape
td_wait_text '- CHART MENU -'
td_keys Escape
td_wait_text 'P. Personal Charts'
td_quit
