# The installed program as a user has it: cmake --install into a temporary
# DESTDIR, then fitledger started from an unrelated directory with a fresh HOME
# makes ~/fitledger (0700) with the sample chart and the guide; the first run
# proposes ~/fitledger/CHARTS and opens the sample; U starts the installed guide;
# export works from anywhere; the manual page reads cleanly and the completion
# completes commands, options, views and chart numbers.
. "$(dirname "$0")/tmux_drive.sh"
td_start
root="$TD_TMP/root" work="$TD_TMP/w" home="$TD_TMP/h"
mkdir -p "$work" "$home"
DESTDIR="$root" cmake --install "$FITLEDGER_BUILD" --prefix /usr >/dev/null || td_fail "cmake --install failed"
bin="$root/usr/bin/fitledger" prog="$home/fitledger"
for f in bin/fitledger lib/fitledger/manual.exe share/fitledger/sample.cht share/fitledger/FITLEDGR.WAY \
    share/man/man1/fitledger.1.gz share/bash-completion/completions/fitledger; do
    [ -f "$root/usr/$f" ] || td_fail "not installed: $f"
done
# As a new process from elsewhere would: HOME set, no FITLEDGER_DIR.
installed() { (cd "$work" && env -u FITLEDGER_DIR HOME="$home" "$bin" "$@"); }
[ "$(installed --version)" = "FitLedger 1.00" ] || td_fail "--version: $(installed --version)"
[ "$(installed -V)" = "FitLedger 1.00" ] || td_fail "-V"
[ ! -e "$prog" ] || td_fail "a command made the program directory"

td_run "cd '$work' && env -u FITLEDGER_DIR HOME='$home' '$bin'"
td_past_splash
[ "$(stat -c %a "$prog")" = 700 ] || td_fail "program directory mode $(stat -c %a "$prog")"
for f in sample.cht FITLEDGR.WAY manual.exe; do [ -f "$prog/$f" ] || td_fail "no $f in $prog"; done
[ "$(stat -c %a "$prog/manual.exe")" = 700 ] || td_fail "manual.exe copied without its executable bit"
# The guide must come from where it is installed, not from this copy.
rm "$prog/manual.exe"
td_keys P Enter
td_wait_text 'Initialize Chart Data Directory'
td_wait_text "$prog/CHARTS"
td_keys Enter
td_wait_text 'Goal Statements'
td_keys x
td_wait_row 0 'Current Chart:  *** From SAMPLE.CHT ***'
td_wait_text '- CHART MENU -'
td_keys U
td_wait_text 'Topical details.  Factoids.  Navigational help.'
td_keys Enter
td_wait_text 'Contents of the User Guide'
td_keys Escape
td_wait_gone 'Contents of the User Guide'
td_wait_text '- CHART MENU -'
td_keys Escape
td_wait_text 'P. Personal Charts'
td_quit
[ -f "$prog/fitledgr.sys" ] || td_fail "no settings in $prog"
[ -z "$(ls -A "$work")" ] || td_fail "files made in the current directory: $(ls -A "$work")"

installed export 1 -o out.csv || td_fail "export 1 failed"
head -c 15 "$work/out.csv" | grep -q '^date,weight_lb' || td_fail "export wrote no CSV"
installed export '*** from' | cmp -s - "$work/out.csv" || td_fail "export by title differs"

warnings=$(zcat "$root/usr/share/man/man1/fitledger.1.gz" | groff -man -ww -z 2>&1)
[ -z "$warnings" ] || td_fail "groff: $warnings"

# The completion as bash runs it: the words so far, the word to complete last.
complete_words() {
    (cd "$work" && env -u FITLEDGER_DIR HOME="$home" bash -c '
        . "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _fitledger
        echo "${COMPREPLY[*]}"' _ "$root/usr/share/bash-completion/completions/fitledger" "$@")
}
expect_completion() {
    local want=$1 got
    shift
    got=$(complete_words "$@")
    [ "$got" = "$want" ] || td_fail "completing '$*': '$got', not '$want'"
}
# The commands, as the manual lists them.
commands=$(installed --help | sed -n '/^COMMANDS$/,/^$/p' | awk 'NF > 1 {print $1}' | tr '\n' ' ')
commands=${commands% }
case " $commands " in *" export "*" plot "*" help "*) ;; *) td_fail "commands listed: '$commands'" ;; esac
expect_completion "$commands" "$bin" ''
expect_completion 'export' "$bin" ex
expect_completion '--dir' "$bin" --d
expect_completion '-o --output --dir -h --help' "$bin" export -
expect_completion 'detailed weekly big-picture' "$bin" plot ''
expect_completion 'big-picture' "$bin" --dir "$prog" plot b
expect_completion '1 out.csv' "$bin" export ''
expect_completion 'out.csv' "$bin" plot weekly 1 -o o
expect_completion 'out.csv' "$bin" export --output = o
expect_completion "$commands" "$bin" help ''
exit 0
