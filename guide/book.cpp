// Reading and writing the guide's source and data file forms.
#include "guide/book.h"

#include <charconv>
#include <cstddef>

namespace guide {
namespace {

// The text cut into lines; a final line without a line feed counts, a CR before
// the line feed is dropped.
std::vector<std::string_view> split_lines(std::string_view text) {
    // The lines are views into the caller's text, which must outlive them. "a\r\nb" gives "a" and
    // "b", "a\n" gives one line, and empty text gives none.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        // Without a line feed nl is npos, and substr then takes all that is left.
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Must come before the removal below: npos + 1 wraps to 0, nothing would be removed and
        // the loop would not end.
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

// Only spaces are cut. A trailing tab stays and is later refused by printable.
std::string_view trim_right(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The word must be followed by a space or the end of the line, so "@pages 3" does not match
// "@page". One space is dropped and further ones stay in rest. Use rest only after a true result,
// as a failed match may have changed it.
bool starts_with_word(std::string_view line, std::string_view word, std::string_view& rest) {
    if (line.substr(0, word.size()) != word) return false;
    rest = line.substr(word.size());
    if (rest.empty()) return true;
    if (rest.front() != ' ') return false;
    rest.remove_prefix(1);
    return true;
}

// A whole number that is all of `s`; -1 when it is not one.
int whole_number(std::string_view s) {
    // from_chars stops at the first character that does not fit, so "12a" fails the end test.
    // Empty text and numbers too large for int fail through ec, and "-3" parses but is refused as
    // negative.
    int n = -1;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size() || n < 0) return -1;
    return n;
}

// Accepts codes 32 to 126, so tabs and accented letters fail. An empty string passes, which is why
// name_problem tests for it separately.
bool printable(std::string_view s) {
    for (unsigned char c : s)
        if (c < 32 || c > 126) return false;
    return true;
}

// The index counts from 0, the message from 1.
std::string at_line(std::size_t index, const std::string& what) {
    return "line " + std::to_string(index + 1) + ": " + what;
}

// What is wrong with one name (topic or title), or empty.
std::string name_problem(std::string_view name, std::size_t width, const char* what) {
    // The first problem found is the one reported. An empty result means the name is fine, and
    // callers test for that.
    if (name.empty()) return std::string(what) + " is empty";
    if (!printable(name)) return std::string(what) + " holds a character that is not plain text";
    if (name.size() > width)
        return std::string(what) + " is longer than " + std::to_string(width) + " characters";
    return {};
}

// An empty line passes, as blank lines are allowed inside a page.
std::string text_line_problem(std::string_view line) {
    if (!printable(line)) return "a character that is not plain text";
    if (line.size() > static_cast<std::size_t>(LINE_WIDTH))
        return "text wider than " + std::to_string(LINE_WIDTH) + " columns";
    return {};
}

std::string page_full(const Page& p) {
    return "page " + std::to_string(p.number) + " has more than " + std::to_string(PAGE_LINES) + " lines";
}

// Reads "N TITLE" of a page heading; false when N is missing or not a number.
bool page_heading(std::string_view rest, int& number, std::string_view& title) {
    // "3 First Steps" gives number 3 and title "First Steps". With "3" alone the title is empty
    // and the result still true; parse_source then reports the empty title.
    std::size_t sp = rest.find(' ');
    number = whole_number(rest.substr(0, sp));
    title = sp == std::string_view::npos ? std::string_view{} : trim_right(rest.substr(sp + 1));
    return number >= 0;
}
}  // namespace

// Goes through the source once, carrying the current topic and adding text to the last page in the
// book. The first problem ends the reading.
ParseResult parse_source(std::string_view text) {
    ParseResult r;
    std::vector<std::string_view> lines = split_lines(text);
    std::string topic;
    auto fail = [&](std::size_t i, const std::string& what) {
        // A failed result carries no half-read book, only the error.
        r.book.pages.clear();
        r.error = at_line(i, what);
        return r;
    };
    // Drops the blank lines at the end of the last page. It runs before the next page is added and
    // once more after the last line.
    auto end_page = [&] {
        if (r.book.pages.empty()) return;
        auto& l = r.book.pages.back().lines;
        while (!l.empty() && l.back().empty()) l.pop_back();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Trimming first makes a line of spaces count as blank and keeps trailing spaces out of
        // the width check.
        std::string_view line = trim_right(lines[i]);
        std::string_view rest;
        // Comment lines are skipped inside pages too, so page text cannot have # as its first
        // character.
        if (!line.empty() && line.front() == '#') continue;
        if (starts_with_word(line, "@topic", rest)) {
            if (std::string e = name_problem(rest, TOPIC_WIDTH, "topic"); !e.empty()) return fail(i, e);
            // Holds for the pages that follow until the next @topic. A page already started has
            // its own copy.
            topic = rest;
        } else if (starts_with_word(line, "@page", rest)) {
            int number = 0;
            std::string_view title;
            if (!page_heading(rest, number, title)) return fail(i, "page heading without its number");
            // Pages must be numbered 1, 2, 3 without gaps: after two pages only 3 is accepted.
            int want = static_cast<int>(r.book.pages.size()) + 1;
            if (number != want)
                return fail(i, "page " + std::to_string(number) + " where page " + std::to_string(want) +
                                   " comes next");
            if (topic.empty()) return fail(i, "page before the first topic");
            if (std::string e = name_problem(title, TITLE_WIDTH, "title"); !e.empty()) return fail(i, e);
            // Has to run before the new page is added, since it works on the last page in the
            // list.
            end_page();
            r.book.pages.push_back(Page{number, topic, std::string(title), {}});
        } else if (!line.empty() && line.front() == '@') {
            // A mistyped heading is an error rather than page text.
            return fail(i, "unknown heading");
        } else if (r.book.pages.empty()) {
            if (!line.empty()) return fail(i, "text before the first page");
        } else {
            if (std::string e = text_line_problem(line); !e.empty()) return fail(i, e);
            Page& p = r.book.pages.back();
            // The line is added before the height is checked. Blank lines past the limit are let
            // through for now, but text after them makes them count and fails at that line.
            p.lines.emplace_back(line);
            // Blank lines at the end of a page do not count against its height.
            std::size_t used = p.lines.size();
            while (used > 0 && p.lines[used - 1].empty()) --used;
            if (used > static_cast<std::size_t>(PAGE_LINES)) return fail(i, page_full(p));
        }
    }
    end_page();
    if (r.book.pages.empty()) {
        // Reached when the source is empty or holds only blank lines, comments and topics, so
        // there is no line to name.
        r.error = "no pages";
    }
    return r;
}

// Writes the strict form that parse_way reads and checks nothing itself; a book from parse_source
// already fits the limits.
std::string write_way(const Book& book) {
    std::string out = "FITLEDGR.WAY 1\npages " + std::to_string(book.pages.size()) + "\n";
    for (const Page& p : book.pages) {
        out += "page " + std::to_string(p.number) + "\n";
        out += "topic " + p.topic + "\n";
        out += "title " + p.title + "\n";
        // The mark keeps a text line that reads "end" apart from the line closing the page, and a
        // blank line becomes a lone mark.
        for (const std::string& l : p.lines) out += "|" + l + "\n";
        out += "end\n";
    }
    return out;
}

// Expects the exact order write_way produces, with no comments, trimming or stray blank lines. The
// index i is shared with both helpers and moves on only after a line is accepted, so an error
// names the line at fault.
ParseResult parse_way(std::string_view text) {
    ParseResult r;
    std::vector<std::string_view> lines = split_lines(text);
    std::size_t i = 0;
    auto fail = [&](const std::string& what) {
        r.book.pages.clear();
        r.error = at_line(i, what);
        return r;
    };
    // The next line must be "word VALUE"; gives VALUE.
    auto field = [&](std::string_view word, std::string_view& value) {
        // The bounds test comes first, so a file that ends early is reported as a missing field.
        return i < lines.size() && starts_with_word(lines[i], word, value);
    };
    if (lines.empty() || lines[0] != "FITLEDGR.WAY 1") return fail("not a guide data file");
    ++i;
    std::string_view value;
    if (!field("pages", value)) return fail("the page count is missing");
    int count = whole_number(value);
    // Covers both 0 and the -1 that whole_number gives for text that is no number.
    if (count < 1) return fail("the page count is not a number above 0");
    ++i;
    for (int n = 1; n <= count; ++n) {
        Page p;
        if (!field("page", value) || whole_number(value) != n)
            return fail("page " + std::to_string(n) + " is missing");
        p.number = n;
        ++i;
        if (!field("topic", value)) return fail("the topic is missing");
        if (std::string e = name_problem(value, TOPIC_WIDTH, "topic"); !e.empty()) return fail(e);
        p.topic = value;
        ++i;
        if (!field("title", value)) return fail("the title is missing");
        if (std::string e = name_problem(value, TITLE_WIDTH, "title"); !e.empty()) return fail(e);
        p.title = value;
        ++i;
        for (;; ++i) {
            if (i >= lines.size()) return fail("the file ends inside page " + std::to_string(n));
            std::string_view line = lines[i];
            if (line == "end") break;
            if (line.empty() || line.front() != '|') return fail("a text line without its mark");
            line.remove_prefix(1);
            if (std::string e = text_line_problem(line); !e.empty()) return fail(e);
            // Tested before adding, so exactly PAGE_LINES lines fit. Blank lines at the end count
            // here, unlike in parse_source.
            if (p.lines.size() == static_cast<std::size_t>(PAGE_LINES)) return fail(page_full(p));
            p.lines.emplace_back(line);
        }
        // Steps over the "end" line to the next page heading.
        ++i;
        r.book.pages.push_back(std::move(p));
    }
    // Even a blank line here is an error, but the line feed after the last "end" makes no extra
    // line.
    if (i < lines.size()) return fail("more follows the last page");
    return r;
}
}  // namespace guide
