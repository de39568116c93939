// Shared test fixtures: a fresh program state on the headless backend, and a
// temporary current directory for runs that read and write files; the screen
// regions the tests look at, and a table case picked by its name.
//
// A test suite, and the fixture it is named by, is named for the room it tests,
// without a "Test" suffix (Calendar, ChartFiles, Menu). The base fixtures here end
// in "Test": no suite is named by them.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"
#include "platform/printer.h"

namespace testing_support {

// A bound for reading the files tests make, larger than any of them.
inline constexpr std::size_t ANY_SIZE = std::size_t{1} << 26;

// A temporary directory made current for the lifetime of the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_, old_cwd_;
};

// Screen regions every full screen of the program shares.
constexpr int TITLE_ROW = 0;           // the title line
constexpr int CURRENT_CHART_COL = 30;  // "Current Chart:  " and the chart's title, 48 columns
constexpr int CHART_TITLE_COL = 46;    // the chart's title alone, 32 columns
constexpr int STATUS_ROW = 24;         // the status line: what the item under the bar does

// The chart menu (framed at row 1, column 1): its heading, "- CHART MENU -" while
// it is in front, and the 22 columns of the item on a row of its table.
std::string chart_menu_heading();
std::string chart_menu_item(int table_row);
// The 22 columns of the item on a row of the table of a menu one level below the
// chart menu (framed at row 1, column 2: the views, goals and manager menus).
std::string submenu_item(int table_row);
// The goal display's title in its top border, " Goal Statements " while it shows.
std::string goal_display_title();

// The daily entry screen: a row for each value, most of them from one column.
namespace daily_screen {
constexpr int VALUES_COL = 35;
constexpr int DATE_ROW = 2;       // "Saturday December 19, 1992"
constexpr int WEIGHT_ROW = 4;     // "150 lbs  ( 68.0 kg)"
constexpr int ACTIVITY_COL = 63;  // the activity level, further right on the weight's row
constexpr int NOTE_ROW = 7;       // the progress note
constexpr int SUMMARY_TITLE_ROW = 9, SUMMARY_TITLE_COL = 52;  // the exercise summary's title
constexpr int SUMMARY_ROW = 10;                               // its points, measure and duration
}  // namespace daily_screen

// The case of a table whose `what` is `name`, for a test that runs one case again
// another way; throws when the table has none, which fails the test.
template <class Case, std::size_t N>
const Case& case_named(const Case (&cases)[N], std::string_view name) {
    for (const Case& c : cases)
        if (name == c.what) return c;
    throw std::invalid_argument("no case named " + std::string(name));
}

// True when any screen row shows `text`.
bool screen_has(const std::string& text);
// A file's bytes, empty when it cannot be read.
std::vector<std::uint8_t> file_bytes(const std::string& path);

// Copies a file of the build's program directory (sample.cht, ...) into `dir`.
bool copy_program_file(const std::string& name, const std::string& dir);

// Every program-wide state reset, the test printer installed, the kit started
// on the headless backend, colours derived, the graphics layer in text mode
// with the headless display, and the test clock set to 19 December 1992, 09:00.
class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    void keys(std::initializer_list<plat::Step> steps) { headless().script(steps); }
    plat::HeadlessBackend& headless() { return plat::default_headless(); }
    // The printer every test prints to (reset and installed by SetUp), so no test
    // reaches the system's spooler.
    static plat::TestPrinter& printer();
    // The screen as text, for failure messages.
    static std::string dump();
};

// A whole program run from start-up in a temporary current directory.
class ProgramTest : public HeadlessTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the program on the scripted keys; returns its exit code.
    int run_program();
    // Runs the program until the script is used up and leaves the screen as the
    // user would see it then; fails the test when the program ended first.
    void run_until_script_ends();
    // The Data Directory CHARTS of the first run, and the file of its chart n.
    std::string charts() const { return dir->file("CHARTS"); }
    std::string chart_file(int n) const;
    TempDir* dir = nullptr;
};
}  // namespace testing_support
