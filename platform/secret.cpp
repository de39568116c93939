// Reading a secret line from /dev/tty with echo off, or from standard input.
#include "platform/secret.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>


namespace plat {
namespace {
// One line from `fd` without its newline; false at end of input before a newline or any text.
bool read_line(int fd, std::string& line) {
    line.clear();
    char c;
    ssize_t n;
    while ((n = ::read(fd, &c, 1)) == 1) {
        if (c == '\n' || c == '\r') return true;
        line += c;
    }
    return !line.empty();
}
}  // namespace

bool read_secret(const std::string& prompt, std::string& typed) {
    int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return read_line(STDIN_FILENO, typed);
    termios saved{};
    bool quiet = ::tcgetattr(tty, &saved) == 0;
    if (quiet) {
        termios t = saved;
        t.c_lflag &= static_cast<tcflag_t>(~ECHO);
        t.c_lflag |= ICANON;
        ::tcsetattr(tty, TCSAFLUSH, &t);
    }
    (void)!::write(tty, prompt.data(), prompt.size());
    bool got = read_line(tty, typed);
    if (quiet) ::tcsetattr(tty, TCSAFLUSH, &saved);
    (void)!::write(tty, "\n", 1);
    ::close(tty);
    return got;
}
}  // namespace plat
