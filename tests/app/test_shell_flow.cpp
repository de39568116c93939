// The program from start-up to the exit screen, driven by scripted keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/program.h"
#include "cli/commands.h"
#include "platform/screen.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/colours.h"
#include "ui/menu.h"

using plat::Step;
using testing_support::ProgramTest;
using testing_support::STATUS_ROW;

namespace {
// Rows of main menu items in its table.
constexpr int PERSONAL_CHARTS_ROW = 3, HELP_ROW = 7, EXIT_ROW = 9;

class ShellFlow : public ProgramTest {
  protected:
    // Row of a main menu item on the screen (menu framed at row 1, column 0).
    static int main_row(int table_row) { return 2 + table_row; }
    std::uint8_t main_attr(int table_row) { return plat::attr_at(main_row(table_row), 2); }
};
}  // namespace

TEST_F(ShellFlow, EscapeThenReturnEndsWithTheExitScreen) {
    keys({SPLASH_KEY, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    const auto& rows = headless().final_rows();
    ASSERT_EQ(rows.size(), 23u);
    EXPECT_EQ(rows[5].substr(10, 60), "Feel healthier already?  You're closer to it.  In fact, to a");
    EXPECT_EQ(rows[15].substr(10, 57), "Back to a hamburger today?  Old habits die.  Good health!");
    EXPECT_EQ(headless().final_screen().cells[5 * 80 + 10].attr, ui::colours.bar_on_black);
    EXPECT_EQ(plat::screen().cursor_row, 23);
    EXPECT_EQ(plat::screen().cursor_col, 0);
}

TEST_F(ShellFlow, NoAtTheExitPromptGoesBackToTheMainMenu) {
    keys({SPLASH_KEY, main_menu::EXIT_ITEM, key::RET, "n", key::RET});
    run_until_script_ends();
    EXPECT_EQ(plat::screen_text(main_row(PERSONAL_CHARTS_ROW), 2, 22), "P. Personal Charts    ") << dump();
    EXPECT_EQ(main_attr(EXIT_ROW), ui::highlight_attr(ui::colours.menu)) << "bar stays on E";
    EXPECT_EQ(plat::screen_text(12, 21, 30).find("Exit Program"), std::string::npos);
}

TEST_F(ShellFlow, ExitPromptShowsItsQuestionAndStartsWithY) {
    keys({SPLASH_KEY, key::ESC});
    run_until_script_ends();
    EXPECT_EQ(plat::screen_text(12, 25, 25), " Exit Program? [YES/No] y") << dump();
    EXPECT_EQ(plat::attr_at(12, 25), ui::colours.alert);
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 12), "Quit Program");
}

TEST_F(ShellFlow, HotKeyOnlyMovesTheBar) {
    keys({SPLASH_KEY, "h"});  // the help item's hot key in lower case
    run_until_script_ends();
    EXPECT_EQ(main_attr(HELP_ROW), ui::highlight_attr(ui::colours.menu)) << dump();
    EXPECT_EQ(main_attr(PERSONAL_CHARTS_ROW), ui::colours.menu);
    EXPECT_EQ(plat::screen_text(STATUS_ROW, 0, 53), "Screen help.  Plus, the benefits of Aerobic Exercise.");
    EXPECT_EQ(plat::screen_text(6, 33, 40).find("The top line"), std::string::npos)
        << "the help page did not open";
}

TEST_F(ShellFlow, MainMenuWrapsAtBothEnds) {
    auto bar = [] { return ui::highlight_attr(ui::colours.menu); };
    keys(
        {SPLASH_KEY, key::UP,
         Step::check([&] { EXPECT_EQ(main_attr(EXIT_ROW), bar()) << "up from P wraps to E"; }), key::DOWN,
         Step::check([&] { EXPECT_EQ(main_attr(PERSONAL_CHARTS_ROW), bar()) << "down from E wraps to P"; })});
    run_until_script_ends();
}

TEST_F(ShellFlow, HelpPagesEachWaitForAKey) {
    keys({SPLASH_KEY, main_menu::HELP_ITEM, key::RET, Step::check([&] {
              EXPECT_EQ(plat::screen_text(6, 33, 40), "The top line of the screen will show the") << dump();
          }),
          key::ESC, Step::check([&] {
              EXPECT_EQ(plat::screen_text(4, 38, 32), "KEY BENEFITS OF AEROBIC EXERCISE") << dump();
          }),
          "q", Step::check([&] {
              EXPECT_EQ(plat::screen_text(4, 38, 32).find("KEY"), std::string::npos) << dump();
              EXPECT_EQ(plat::screen_text(main_row(PERSONAL_CHARTS_ROW), 2, 22), "P. Personal Charts    ");
          })});
    run_until_script_ends();
}

TEST_F(ShellFlow, MissingUserGuideIsReportedAndTheMenuComesBack) {
    plat::ScreenCells menu_screen{};
    keys({SPLASH_KEY, main_menu::USER_GUIDE_ITEM, Step::check([&] { menu_screen = plat::save_screen(); }),
          key::RET, Step::check([&] {
              EXPECT_EQ(plat::screen_text(10, 28, 41), "File MANUAL.EXE not in current directory.") << dump();
              EXPECT_NE(plat::screen_row(8).find(" Failed to Launch "), std::string::npos);
          }),
          ANY_KEY, Step::check([&] {
              plat::ScreenCells now = plat::save_screen();
              EXPECT_TRUE(std::equal(now.begin(), now.begin() + 24 * 80, menu_screen.begin()))
                  << "the menu screen comes back unchanged\n"
                  << dump();
          })});
    run_until_script_ends();
}

TEST_F(ShellFlow, MonochromeExitTextUsesAttributeSeven) {
    headless().set_monochrome(true);
    keys({SPLASH_KEY, key::ESC, key::RET});
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(headless().final_screen().cells[5 * 80 + 10].attr, 0x07);
}

TEST_F(ShellFlow, ExitBoxThatCannotOpenBringsTheMemoryMessageAndEnds) {
    keys({SPLASH_KEY, Step::check([] { plat::kit_refuse_windows(true); }), key::ESC, ANY_KEY});
    EXPECT_EQ(run_program(), 0);
    EXPECT_NE(headless().console().find("Need at least 1032 to open window."), std::string::npos);
    EXPECT_EQ(headless().keys_left(), 0u);
}

namespace {
// What the full-screen program did, started in a process of its own.
struct Started {
    int status = -1;  // as waitpid gives it
    std::string out, err;
};

enum class Stream { In, Out };

// Starts the full-screen program in a child of its own session, with `tty` (standard
// input or output) on a pseudo-terminal and the other stream not a terminal (input
// from /dev/null, output into a pipe); what it writes anywhere is collected. A child
// still running after a few seconds is killed.
Started start_without_terminal(Stream tty) {
    Started r;
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return r;
    const std::string slave = ::ptsname(master);
    int out_pipe[2], err_pipe[2];
    if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return r;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid();  // no terminal of the test's: only the one given, if any
        int term = ::open(slave.c_str(), O_RDWR);
        int null = ::open("/dev/null", O_RDONLY);
        ::dup2(tty == Stream::In ? term : null, 0);
        ::dup2(tty == Stream::Out ? term : out_pipe[1], 1);
        ::dup2(err_pipe[1], 2);
        ::_exit(cli::program_main({}, &app::main_entry));  // as the executable does
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    pollfd fds[3] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {master, POLLIN, 0}};
    std::string* into[3] = {&r.out, &r.err, &r.out};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool ended = false;
    while (!ended) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            break;
        }
        ::poll(fds, 3, 50);
        for (int i = 0; i < 3; ++i) {
            if (!(fds[i].revents & POLLIN)) continue;
            char buf[4096];
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) into[i]->append(buf, static_cast<std::size_t>(n));
        }
        ended = ::waitpid(pid, &r.status, WNOHANG) == pid;
    }
    if (!ended) ::waitpid(pid, &r.status, 0);
    for (int i = 0; i < 3; ++i) {  // what is left in the streams
        ::fcntl(fds[i].fd, F_SETFL, O_NONBLOCK);
        char buf[4096];
        for (ssize_t n; (n = ::read(fds[i].fd, buf, sizeof buf)) > 0;)
            into[i]->append(buf, static_cast<std::size_t>(n));
        ::close(fds[i].fd);
    }
    return r;
}
}  // namespace

// Input from a file or output into one: the full-screen program says it needs a
// terminal and ends with code 1, having written nothing on standard output.
TEST(ShellStart, WithoutATerminalItSaysSoAndEnds) {
    testing_support::TempDir dir;
    ::setenv("FITLEDGER_DIR", dir.file("prog").c_str(), 1);
    for (Stream tty : {Stream::Out, Stream::In}) {
        const char* what = tty == Stream::Out ? "input not a terminal" : "output not a terminal";
        Started r = start_without_terminal(tty);
        EXPECT_TRUE(WIFEXITED(r.status)) << what << ": status " << r.status;
        EXPECT_EQ(WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1, 1) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(r.err,
                  "fitledger: needs a terminal (standard input and output must be a terminal); see fitledger "
                  "--help for the commands that work without one\n")
            << what;
    }
    ::unsetenv("FITLEDGER_DIR");
}
