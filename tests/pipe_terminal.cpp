// The pipe-backed terminal backend for the terminal tests.
#include "tests/pipe_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>

#include "platform/terminal.h"

namespace testing_support {

PipeTerminal::PipeTerminal(const char* term_name) {
    std::setlocale(LC_ALL, "C.UTF-8");
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    int fds[2];
    // On this early return term stays null and the handles keep their initial values, so the
    // destructor has nothing to close.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = "no pipe";
        return;
    }
    ::fcntl(fds[0], F_SETPIPE_SZ, 1 << 20);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    rfd_ = fds[0];
    out_ = ::fdopen(fds[1], "w");
    in_ = std::fopen("/dev/null", "r");
    term = plat::open_terminal_backend(term_name, out_, in_, error);
}

PipeTerminal::~PipeTerminal() {
    // The backend goes first because it was given both streams and may still use them while it
    // shuts down.
    term.reset();
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
    if (rfd_ >= 0) ::close(rfd_);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    std::setlocale(LC_ALL, "C");
}

// The read end is non-blocking, so an empty pipe makes read return -1 and ends the loop instead of
// hanging the test.
std::string PipeTerminal::sent() {
    std::string s;
    char buf[65536];
    for (ssize_t n; (n = ::read(rfd_, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
    return s;
}
}  // namespace testing_support
