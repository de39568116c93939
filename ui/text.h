// Small text helpers shared by the screens: printf-style formatting into a string.
#pragma once
#include <string>
#include <string_view>

namespace ui {
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The text without its trailing blanks.
std::string trim_right(std::string_view s);
}  // namespace ui
