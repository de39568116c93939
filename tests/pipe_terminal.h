// A terminal backend on a real terminfo entry that writes into a pipe, in a UTF-8
// locale at 80 x 25, so a test can read back every byte it sent.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "platform/screen.h"

namespace testing_support {

struct PipeTerminal {
    explicit PipeTerminal(const char* term_name);
    ~PipeTerminal();
    PipeTerminal(const PipeTerminal&) = delete;
    PipeTerminal& operator=(const PipeTerminal&) = delete;
    // The bytes sent since the last call.
    std::string sent();

    std::unique_ptr<plat::Backend> term;  // null when the terminal type was refused
    std::string error;

  private:
    int rfd_ = -1;
    std::FILE* out_ = nullptr;
    std::FILE* in_ = nullptr;
};
}  // namespace testing_support
