// Text helpers.
#include "ui/text.h"

#include <cstdarg>
#include <cstdio>

namespace ui {
std::string format(const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    // Results are cut to 255 characters, since vsnprintf keeps one byte of the buffer for the
    // terminating zero.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

std::string trim_right(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}
}  // namespace ui
