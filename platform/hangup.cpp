// The recorded ending signal and the way the process ends by it.
#include "platform/hangup.h"

#include <time.h>

#include <csignal>
#include <cstdlib>

namespace plat {
namespace {
volatile std::sig_atomic_t g_end_signal = 0;
// When the first one came, in whole seconds of the monotonic clock.
volatile std::sig_atomic_t g_end_at = 0;

// A closed terminal window brings two SIGHUPs at once (the shell passes its own
// on to its jobs, then the kernel sends one as the shell ends), and a stopping
// system may send SIGTERM more than once: repeats this soon belong to the first.
constexpr int REPEAT_GRACE_SECONDS = 2;

std::sig_atomic_t seconds_now() noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
    return static_cast<std::sig_atomic_t>(now.tv_sec);
}
}  // namespace

bool record_end_signal(int sig) noexcept {
    if (!g_end_signal) {
        g_end_at = seconds_now();
        g_end_signal = sig;
        return true;
    }
    return seconds_now() - g_end_at < REPEAT_GRACE_SECONDS;
}

int end_signal() noexcept { return g_end_signal; }

void check_end_signal() {
    if (int sig = g_end_signal) throw TerminalGone{sig};
}

void clear_end_signal() noexcept { g_end_signal = 0; }

void default_signal_action(int sig) noexcept {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
}

void end_by_signal(int sig) {
    default_signal_action(sig);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
    // A signal whose default action does not end the process: its usual status.
    std::_Exit(128 + sig);
}
}  // namespace plat
