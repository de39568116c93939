// The recorded ending signal and the way the process ends by it.
#include "platform/hangup.h"

#include <csignal>
#include <cstdlib>

namespace plat {
namespace {
volatile std::sig_atomic_t g_end_signal = 0;
}  // namespace

bool record_end_signal(int sig) noexcept {
    if (g_end_signal) return false;
    g_end_signal = sig;
    return true;
}

int end_signal() noexcept { return g_end_signal; }

void check_end_signal() {
    if (int sig = g_end_signal) throw TerminalGone{sig};
}

void clear_end_signal() noexcept { g_end_signal = 0; }

void end_by_signal(int sig) {
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
    // A signal whose default action does not end the process: its usual status.
    std::_Exit(128 + sig);
}
}  // namespace plat
