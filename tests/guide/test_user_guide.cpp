// The user guide: its source and data file forms, the guide program's exit
// codes, its screens driven by keys, and FitLedger's report of a guide that
// cannot show its pages.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "guide/book.h"
#include "guide/viewer.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/companion.h"

using namespace testing_support;
using plat::Step;

namespace {
// Reads a file as raw bytes, without changing line ends or stopping at zero bytes, since the data
// file is compared and cut by position. A file that cannot be opened gives an empty string, which
// the parsers refuse with an error.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string built_way() { return read_text(std::string(FITLEDGER_BUILD_DIR) + "/progfiles/FITLEDGR.WAY"); }

// Compares the number of pages first, so the index is valid in both books during the loop.
// Numbers, topics, titles and lines must all agree.
bool same_book(const guide::Book& a, const guide::Book& b) {
    if (a.pages.size() != b.pages.size()) return false;
    for (std::size_t i = 0; i < a.pages.size(); ++i) {
        const guide::Page &p = a.pages[i], &q = b.pages[i];
        if (p.number != q.number || p.topic != q.topic || p.title != q.title || p.lines != q.lines)
            return false;
    }
    return true;
}

// The build's manual.exe in `dir`, runnable (the copy helper keeps data files private).
void install_guide_program(const TempDir& dir) {
    // A failed ASSERT leaves only this helper, and the calling test goes on with the failure
    // recorded.
    ASSERT_TRUE(copy_program_file("manual.exe", dir.path()));
    ASSERT_EQ(::chmod(dir.file("manual.exe").c_str(), 0700), 0);
}

// Three pages under two topics, enough to have a first, a middle and a last page and one change of
// topic. The tests of damaged files replace parts of its written form, so they depend on these
// exact words.
guide::Book small_book() {
    return guide::parse_source(
               "@topic Alpha\n@page 1 First page\nfirst text\n"
               "@page 2 Second page\nsecond text\n"
               "@topic Beta\n@page 3 Third page\nthird text\n")
        .book;
}
}  // namespace

// Parses the built data file and the guide's source separately and expects the same book. The
// limits and page references are then checked on the built form, the one the guide program reads.
TEST(GuideFile, BuiltDataFileIsTheSourceAndFitsThePageWindow) {
    guide::ParseResult way = guide::parse_way(built_way());
    ASSERT_TRUE(way.ok()) << way.error;
    guide::ParseResult src =
        guide::parse_source(read_text(std::string(FITLEDGER_SOURCE_DIR) + "/tools/guide.txt"));
    ASSERT_TRUE(src.ok()) << src.error;
    EXPECT_TRUE(same_book(way.book, src.book)) << "FITLEDGR.WAY is out of date with its source";

    const int count = static_cast<int>(way.book.pages.size());
    // Finds "page 12" and the first number after "pages"; in "pages 16 and 17" the second number
    // is not looked at, nor is a reference broken across two lines.
    std::regex page_ref(R"(pages? (\d+))");
    for (const guide::Page& p : way.book.pages) {
        EXPECT_LE(p.lines.size(), static_cast<std::size_t>(guide::PAGE_LINES)) << p.number;
        for (const std::string& l : p.lines) {
            EXPECT_LE(l.size(), static_cast<std::size_t>(guide::LINE_WIDTH)) << p.number << ": " << l;
            // Every page the text sends the reader to exists.
            for (std::sregex_iterator m(l.begin(), l.end(), page_ref), end; m != end; ++m)
                EXPECT_LE(std::stoi((*m)[1]), count) << "page " << p.number << ": " << l;
        }
    }
    // The views menu's status line sends readers to pages 16 and 17.
    ASSERT_GE(count, 17);
    // An unknown number gives an empty title, in which the searches below find nothing, so a
    // missing page fails the test as a wrong title does.
    auto title_of_page = [&](int number) {
        for (const guide::Page& p : way.book.pages)
            if (p.number == number) return p.title;
        return std::string();
    };
    EXPECT_NE(title_of_page(16).find("35 Day"), std::string::npos);
    EXPECT_NE(title_of_page(17).find("35 Detailed"), std::string::npos);
}

TEST(GuideFile, SourceMistakesNameTheirLine) {
    const std::string wide(guide::LINE_WIDTH + 1, 'w');
    std::string tall = "@topic T\n@page 1 P\n";
    for (int i = 0; i <= guide::PAGE_LINES; ++i) tall += "x\n";
    struct Case {
        std::string text, error;
    } cases[] = {
        {"", "no pages"},
        {"@page 1 P\n", "line 1: page before the first topic"},
        {"@topic T\n@page 2 P\n", "line 2: page 2 where page 1 comes next"},
        {"@topic T\n@page 1 P\n@page 1 Q\n", "line 3: page 1 where page 2 comes next"},
        {"@topic T\n@page x P\n", "line 2: page heading without its number"},
        {"@topic T\n@page 1\n", "line 2: title is empty"},
        {"@topic T\n@page 1 P\n" + wide + "\n", "line 3: text wider than 76 columns"},
        {"@topic T\n@page 1 P\ncaf\xc3\xa9\n", "line 3: a character that is not plain text"},
        {"@topic " + std::string(guide::TOPIC_WIDTH + 1, 't') + "\n",
         "line 1: topic is longer than 18 characters"},
        {"stray\n@topic T\n", "line 1: text before the first page"},
        {"@topic T\n@pages 1 P\n", "line 2: unknown heading"},
        {tall, "line 24: page 1 has more than 21 lines"},
    };
    // A mistake anywhere refuses the whole source: the error is set and no page is handed out, not
    // even those read before it.
    for (const Case& c : cases) {
        guide::ParseResult r = guide::parse_source(c.text);
        EXPECT_EQ(r.error, c.error) << c.text;
        EXPECT_TRUE(r.book.pages.empty());
    }
    // Blank lines closing a page are not part of it, and do not count as its lines.
    guide::ParseResult r = guide::parse_source(tall.substr(0, tall.size() - 2) + "\n\n\n");
    // The text was cut by its last "x" line, which leaves exactly the 21 lines allowed. The blank
    // lines added after them would exceed the limit if they counted.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.book.pages[0].lines.size(), static_cast<std::size_t>(guide::PAGE_LINES));
}

TEST(GuideFile, DamagedDataFilesAreRefusedWithoutReadingPastThem) {
    const std::string good = guide::write_way(small_book());
    ASSERT_TRUE(guide::parse_way(good).ok());
    // Returns a copy of the good file with the first match changed. The text to replace must occur
    // in it: if the written form changes and the search fails, std::string::replace throws instead
    // of testing an undamaged file.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each entry breaks one thing: the first line, the page count, the numbering, a line's leading
    // bar, its width or characters, a heading, the end mark, or what follows it. Zero bytes are
    // added with an explicit length or as a char, because a plain string literal would end at the
    // first one.
    const std::string damaged[] = {
        "",
        std::string("\0\0\0\0", 4),
        "FITLEDGR.WAY 2\n" + good.substr(good.find('\n') + 1),
        replace("pages 3", "pages 4"),
        replace("pages 3", "pages -1"),
        replace("pages 3", "pages"),
        replace("page 2\n", "page 5\n"),
        replace("|second text", "second text"),
        replace("|second text", "|" + std::string(guide::LINE_WIDTH + 1, 's')),
        replace("|second text", "|tab\there"),
        replace("title Second page", "title"),
        replace("topic Beta", "topik Beta"),
        replace("|third text\nend\n", "|third text\n"),
        good + "page 4\n",
        replace("|first text", std::string("|first") + '\0' + "text"),
    };
    for (const std::string& d : damaged) {
        guide::ParseResult r = guide::parse_way(d);
        EXPECT_FALSE(r.ok()) << d;
        EXPECT_TRUE(r.book.pages.empty());
    }
    // A file cut short anywhere is refused: every prefix of the real guide, cut
    // at each line end and in the middle of each line.
    const std::string way = built_way();
    for (std::size_t at = way.find('\n'); at != std::string::npos; at = way.find('\n', at + 1)) {
        // At the last line end the prefix would be the complete file, which is valid, so that cut
        // is left out.
        if (at + 1 < way.size()) {
            EXPECT_FALSE(guide::parse_way(way.substr(0, at + 1)).ok()) << at;
        }
        // Keeps about three quarters of the bytes before this line end, 75 for a line end at 100,
        // so these cuts do not follow the line ends.
        EXPECT_FALSE(guide::parse_way(way.substr(0, at / 2 + at / 4)).ok());
    }
}

// Goes through the states of the data file in turn: absent, cut to half, and a directory under the
// file's name. The guide program must end with the same exit code 1 in all of them.
TEST(GuideProgram, MissingOrDamagedDataFileEndsWithExitCodeOne) {
    TempDir dir;
    install_guide_program(dir);
    // Without its data file, whether started by FitLedger or by hand.
    plat::LaunchResult started = plat::run_program("manual.exe", {"BRISKO"});
    // The exit code says something about the guide only if the program was really started, so that
    // is settled first.
    ASSERT_TRUE(started.started) << started.error;
    EXPECT_EQ(started.exit_code, 1);
    EXPECT_EQ(plat::run_program("manual.exe", {}).exit_code, 1);
    // A damaged one, and one that cannot be read at all.
    ASSERT_TRUE(copy_program_file("FITLEDGR.WAY", dir.path()));
    std::string cut = read_text(dir.file("FITLEDGR.WAY"));
    cut.resize(cut.size() / 2);
    ASSERT_TRUE(
        plat::write_file_atomic(dir.file("FITLEDGR.WAY"), std::vector<std::uint8_t>(cut.begin(), cut.end())));
    EXPECT_EQ(plat::run_program("manual.exe", {"BRISKO"}).exit_code, 1);
    // The file has to go before a directory can take its name. The name then exists but cannot be
    // read as a file.
    ASSERT_TRUE(plat::remove_file(dir.file("FITLEDGR.WAY")));
    ASSERT_EQ(plat::make_directory(dir.file("FITLEDGR.WAY")), plat::DosError::Ok);
    EXPECT_EQ(plat::run_program("manual.exe", {"BRISKO"}).exit_code, 1);
}

class GuideScreens : public HeadlessTest {};

// Walks through the book with one script. Two DOWNs reach page 3; PGDN on the last page and PGUP
// on the first stay where they are, and RETURN on a page goes to the next one. F1 lays a help
// window over the page, and the key that closes it does nothing else.
TEST_F(GuideScreens, ContentsLeadToPagesAndEscLeavesTheScreenAsItWas) {
    const guide::Book book = small_book();
    plat::ScreenCells before = plat::save_screen();
    keys({Step::check([] {
              EXPECT_TRUE(screen_has(" Contents of the User Guide ")) << dump();
              EXPECT_TRUE(screen_has("  2  Alpha              Second page")) << dump();
          }),
          key::DOWN, key::DOWN, key::RET, Step::check([] {
              EXPECT_TRUE(screen_has("3.  Third page")) << dump();
              EXPECT_TRUE(screen_has("third text"));
              EXPECT_TRUE(screen_has(" Page 3 of 3 "));
              EXPECT_TRUE(screen_has("Beta:  Third page")) << "the title line names the page";
          }),
          key::PGDN,  // the last page stays
          Step::check([] { EXPECT_TRUE(screen_has("third text")) << dump(); }), key::PGUP,
          Step::check([] { EXPECT_TRUE(screen_has("second text")) << dump(); }), key::HOME,
          Step::check([] { EXPECT_TRUE(screen_has("first text")) << dump(); }), key::PGUP,
          Step::check([] { EXPECT_TRUE(screen_has("first text")) << dump(); }), key::RET,
          Step::check([] { EXPECT_TRUE(screen_has("second text")) << dump(); }), key::F1, Step::check([] {
              EXPECT_TRUE(screen_has(" Reading a Page ")) << dump();
              EXPECT_TRUE(screen_has("ESC: Back to the contents."));
          }),
          "x", Step::check([] {
              EXPECT_FALSE(screen_has(" Reading a Page ")) << dump();
              EXPECT_TRUE(screen_has("second text"));
          }),
          key::ESC,
          // Back at the contents with the bar on the page last read.
          Step::check([] {
              EXPECT_TRUE(screen_has(" Contents of the User Guide ")) << dump();
              int row = -1;
              // Looks for the row by its text, so the check does not depend on where the list
              // begins on the screen.
              for (int r = 0; r < plat::ROWS; ++r)
                  if (plat::screen_row(r).find("Second page") != std::string::npos) row = r;
              // An ASSERT in this lambda ends only the lambda, which keeps attr_at from being
              // called with row -1; the script then goes on.
              ASSERT_GE(row, 0);
              EXPECT_EQ(plat::attr_at(row, 10), 0x07) << "the bar is on page 2\n" << dump();
          }),
          key::ESC});
    guide::run_guide(book);
    EXPECT_EQ(headless().keys_left(), 0u);
    // The guide must put back the screen it found, the one saved before any key was sent.
    EXPECT_EQ(plat::save_screen(), before) << dump();
}

// Starts the real guide program through ui::run_user_guide and expects its failure to be reported
// in a window that any key closes.
TEST_F(GuideScreens, FitLedgerReportsAGuideWithoutItsPages) {
    TempDir dir;
    install_guide_program(dir);
    // The first pass has no data file and the second one of three bytes. The order matters,
    // because the file stays in the directory once written. Both passes expect the same message.
    for (bool damaged : {false, true}) {
        if (damaged) {
            ASSERT_TRUE(plat::write_file_atomic(dir.file("FITLEDGR.WAY"), {'F', 'I', 'T'}));
        }
        // Gives the screen some content in another colour, so that a failure to restore it after
        // the report shows up in the comparison.
        plat::put_text(3, 3, "menu text", 0x70);
        plat::ScreenCells before = plat::save_screen();
        keys({Step::check([] {
                  EXPECT_NE(plat::screen_row(8).find(" Failed to Launch "), std::string::npos) << dump();
                  EXPECT_EQ(plat::screen_text(10, 28, 43), "File FITLEDGR.WAY not in current directory.");
              }),
              ANY_KEY});
        ui::run_user_guide();
        EXPECT_EQ(headless().keys_left(), 0u) << "damaged: " << damaged;
        EXPECT_EQ(plat::save_screen(), before);
    }
}
