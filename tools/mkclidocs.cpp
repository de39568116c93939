// mkclidocs man|completion OUT: writes fitledger(1) or the bash completion from
// the command line's own table and manual texts, so the manual page and the
// shell know the commands and options fitledger --help tells of.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/manual.h"
#include "platform/dos.h"

int main(int argc, char** argv) {
    const std::string_view kind = argc == 3 ? argv[1] : "";
    if (kind != "man" && kind != "completion") {
        std::fprintf(stderr, "usage: mkclidocs man|completion OUT\n");
        return 1;
    }
    const std::string text = kind == "man" ? cli::manual_page() : cli::bash_completion();
    if (!plat::write_file_atomic(argv[2], std::vector<std::uint8_t>(text.begin(), text.end()))) {
        std::fprintf(stderr, "mkclidocs: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
