// Asking the person at the terminal for a secret outside the full screen (the
// command line's chart password): the prompt goes to the terminal, the typed
// characters are not echoed.
#pragma once
#include <optional>
#include <string>

namespace plat {
// Reads one line from /dev/tty with echo off after writing `prompt` there;
// nothing when there is no terminal.
std::optional<std::string> read_secret(const std::string& prompt);
}  // namespace plat
