// screen_looks: reads a tmux pane captured with its colour escapes (capture-pane -e)
// and prints what a person sees there, a line per row, so that two captures can be
// compared by how they look rather than by the escapes that drew them.
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/ecma48.h"

int main() {
    std::vector<std::string> rows;
    for (std::string line; std::getline(std::cin, line);) rows.push_back(line);
    testing_support::Ecma48Terminal term(static_cast<int>(rows.size()), 512);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) term.feed("\r\n");
        term.feed(rows[i]);
    }
    std::cout << term.looks();
    if (!term.unknown().empty()) std::cerr << "screen_looks: " << term.unknown() << "\n";
    return 0;
}
