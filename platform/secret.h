// A secret typed by the user outside the full screen (a chart password asked
// by a command-line companion).
#pragma once
#include <string>

namespace plat {
// Writes `prompt` to the terminal and reads one line from it without echo;
// without a terminal, one line from standard input. False when neither gives a line.
bool read_secret(const std::string& prompt, std::string& typed);
}  // namespace plat
