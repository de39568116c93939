// mkguide SOURCE WAYFILE: checks the guide's source text (every page numbered in
// order and within the page window) and writes the guide's data file from it.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "guide/book.h"
#include "platform/dos.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkguide SOURCE WAYFILE\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mkguide: cannot read %s\n", argv[1]);
        return 2;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    guide::ParseResult r = guide::parse_source(text);
    if (!r.ok()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], r.error.c_str());
        return 1;
    }
    std::string way = guide::write_way(r.book);
    if (!plat::write_file_atomic(argv[2], std::vector<std::uint8_t>(way.begin(), way.end()))) {
        std::fprintf(stderr, "mkguide: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
