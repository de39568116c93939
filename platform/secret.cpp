// The password question of the command line, on the controlling terminal.
#include "platform/secret.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace plat {

// Switches echo off only if the current modes could be read, collects bytes up to the line end,
// then restores those modes before closing.
std::optional<std::string> read_secret(const std::string& prompt) {
    int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    termios saved{};
    bool have_modes = ::tcgetattr(fd, &saved) == 0;
    if (have_modes) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // Line mode leaves erase editing to the terminal driver, not the loop below.
        quiet.c_lflag |= ICANON;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    (void)!::write(fd, prompt.data(), prompt.size());
    std::string line;
    char c = 0;
    bool ended = false;
    while (::read(fd, &c, 1) == 1) {
        if (c == '\n' || c == '\r') {
            ended = true;
            break;
        }
        line += c;
    }
    if (have_modes) ::tcsetattr(fd, TCSAFLUSH, &saved);
    (void)!::write(fd, "\n", 1);
    ::close(fd);
    // Enter alone gives an empty string; input ending before any character gives nothing, but
    // after "ab" it gives "ab".
    if (!ended && line.empty()) return std::nullopt;
    return line;
}
}  // namespace plat
