// A closed terminal window (SIGHUP) or a polite kill (SIGTERM) must not lose the
// user's unsaved work. The signal handler only records the signal; the next key
// wait throws TerminalGone, which unwinds every modal level to the program's entry,
// where the chart is kept and the terminal given back before the process ends.
#pragma once

namespace plat {
// Thrown by the key wait once an ending signal has been recorded.
struct TerminalGone {
    int signal;
};

// For the signal handler (async-signal-safe): records `sig`. False when an ending
// signal had been recorded a while ago already (the program did not get round to
// ending); a repeat within a second or two of the first is taken as part of it.
bool record_end_signal(int sig) noexcept;
// The recorded signal, 0 when none.
int end_signal() noexcept;
// Throws TerminalGone when an ending signal has been recorded.
void check_end_signal();
// Forgets a recorded signal (tests).
void clear_end_signal() noexcept;
// Puts back the default action of `sig` (async-signal-safe).
void default_signal_action(int sig) noexcept;
// Ends the process as `sig` would have with its default action (the terminal
// already given back), so the parent sees the signal's own status.
[[noreturn]] void end_by_signal(int sig);
}  // namespace plat
