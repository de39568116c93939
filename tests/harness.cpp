// Test fixtures shared by the flow tests.
#include "tests/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/program.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/hangup.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "ui/colours.h"

namespace testing_support {

// Gives each test a known starting state and undoes the changes afterwards. HeadlessTest resets
// the process-wide platform, application and colour state, and ProgramTest adds a new directory
// made current for the test, so relative paths in a run land inside it. Because that state belongs
// to the whole process, fixtures must not overlap in one process. The screen helpers read fixed
// cells, so they describe whatever was drawn last.
TempDir::TempDir() {
    char tmpl[] = "/tmp/fitledger-test-XXXXXX";
    char* made = ::mkdtemp(tmpl);
    if (!made) throw std::runtime_error("mkdtemp failed");
    path_ = made;
    old_cwd_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The directory is left before it is removed, and the error_code overloads keep a failure from
    // throwing out of the destructor.
    std::filesystem::current_path(old_cwd_, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string chart_menu_heading() { return plat::screen_text(3, 7, 14); }
// Table row 3 is read from screen row 5.
std::string chart_menu_item(int table_row) { return plat::screen_text(2 + table_row, 3, 22); }
std::string submenu_item(int table_row) { return plat::screen_text(2 + table_row, 4, 22); }
std::string goal_display_title() { return plat::screen_text(TITLE_ROW, 31, 17); }

bool screen_has(const std::string& text) {
    for (int r = 0; r < plat::ROWS; ++r)
        if (plat::screen_row(r).find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::uint8_t> file_bytes(const std::string& path) {
    // An unreadable file and an empty one both come back as an empty vector.
    auto b = plat::read_file(path, ANY_SIZE);
    return b ? *b : std::vector<std::uint8_t>{};
}

bool copy_program_file(const std::string& name, const std::string& dir) {
    return plat::copy_file(std::string(FITLEDGER_BUILD_DIR) + "/progfiles/" + name, dir + "/" + name,
                           ANY_SIZE);
}

plat::TestPrinter& HeadlessTest::printer() {
    // One instance serves all tests, so the pointer handed to set_printer stays valid between
    // them.
    static plat::TestPrinter p;
    return p;
}

void HeadlessTest::SetUp() {
    printer().reset();
    plat::set_printer(&printer());
    plat::HeadlessBackend& h = plat::default_headless();
    plat::set_backend(&h);
    h.reset();
    app::reset_program_state();
    // A count of -1 turns the simulated write failure off.
    plat::fail_writes_after(-1);
    plat::use_real_free_bytes();
    plat::clear_end_signal();
    plat::clear_file_faults();
    plat::set_test_clock(plat::Date{1992, 12, 19}, 9 * 3600);
    plat::clear_screen(0x07);
    gfx::reset();
    plat::kit_start();
    ui::set_colours();
}

void HeadlessTest::TearDown() {
    plat::kit_reset();
    plat::fail_writes_after(-1);
    plat::use_real_free_bytes();
    plat::clear_end_signal();
    plat::clear_file_faults();
}

std::string HeadlessTest::dump() { return plat::screen_dump(); }

void ProgramTest::SetUp() {
    HeadlessTest::SetUp();
    app::reset_program_state();
    dir = new TempDir();
}

void ProgramTest::TearDown() {
    delete dir;
    dir = nullptr;
    HeadlessTest::TearDown();
}

int ProgramTest::run_program() { return app::run_guarded(); }

std::string ProgramTest::chart_file(int n) const {
    char name[16];
    // Chart 7 gives "/FITLEDGR.007", 13 characters and a terminator in the 16 bytes.
    std::snprintf(name, sizeof name, "/FITLEDGR.%03d", n);
    return charts() + name;
}
void ProgramTest::run_until_script_ends() {
    // Running out of keys throws KeysExhausted, which is the expected way out; a normal return is
    // the failure.
    try {
        int code = run_program();
        ADD_FAILURE() << "the program ended with exit code " << code << " before the script did\n" << dump();
    } catch (const plat::KeysExhausted&) {}
}
}  // namespace testing_support
