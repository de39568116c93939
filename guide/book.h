// The user guide's pages and the two text forms they come in: the source the
// guide is written in (tools/guide.txt) and the data file FITLEDGR.WAY that the
// guide program reads. Both are plain text; the data file adds a page count and
// an end mark per page, so a cut or damaged file is recognised.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace guide {

// A page fills the inside of the page window: 21 rows of 76 characters (one
// blank column on each side within the 78-column frame).
constexpr int PAGE_LINES = 21;
constexpr int LINE_WIDTH = 76;
// Topic and page titles share the contents row and the page window's border.
constexpr int TOPIC_WIDTH = 18;
constexpr int TITLE_WIDTH = 39;

struct Page {
    int number = 0;  // 1, 2, ... in order
    std::string topic, title;
    std::vector<std::string> lines;
};

struct Book {
    std::vector<Page> pages;
};

// A parse either gives a book or says what is wrong and on which line (1-based).
struct ParseResult {
    Book book;
    std::string error;  // empty when the text was good
    bool ok() const { return error.empty(); }
};

// Source form:
//   # comment            ignored (only at the start of a line)
//   @topic NAME          the topic of the pages that follow
//   @page N TITLE        a new page; N must be the next number
//   any other line       a text line of the current page (trailing blanks dropped)
// Blank lines at the end of a page are dropped.
ParseResult parse_source(std::string_view text);

// Data file form:
//   FITLEDGR.WAY 1
//   pages N
//   page N / topic NAME / title TITLE / |text ... / end     (N times)
ParseResult parse_way(std::string_view text);
std::string write_way(const Book& book);

// The data file name, as FitLedger and the guide know it.
constexpr const char* WAY_FILE = "FITLEDGR.WAY";
// A data file larger than this is damaged: the guide is a few dozen kilobytes.
constexpr std::size_t MAX_WAY_BYTES = std::size_t{1} << 20;
}  // namespace guide
