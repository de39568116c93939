// Nothing the user entered is lost: not by a closed terminal, a failed or killed
// save, a read-only directory, a symlinked file, nor a second FitLedger.
#include <gtest/gtest.h>

#include <csignal>

#include "app/program.h"
#include "chart/files.h"
#include "chart/model.h"
#include "platform/dos.h"
#include "platform/hangup.h"
#include "platform/screen.h"
#include "tests/harness.h"

using plat::Step;
using testing_support::file_bytes;
using testing_support::ProgramTest;
using testing_support::screen_has;

namespace {
class ChartSafety : public ProgramTest {
  protected:
    std::string chart0() const { return dir->file("CHARTS/FITLEDGR.000"); }
    // Splash, "P", the first run accepted, message 8: a blank chart, then leave
    // it again (nothing to save) to the main menu.
    void make_blank_chart() { keys({"x", "P", key::RET, key::RET, " ", key::ESC}); }
    // From the main menu into the chart, past its goal display.
    void open_chart() { keys({"P", key::RET, " "}); }
    // Then a weight of 150 on the opening day, back to the chart menu.
    void enter_weight() { keys({key::RET, "1", key::RET, "150", key::RET, key::ESC}); }
    static Step hang_up() {
        return Step::check([] { plat::record_end_signal(SIGHUP); });
    }
};
}  // namespace

TEST_F(ChartSafety, ClosedTerminalKeepsTheChangedChartBesideItsFile) {
    make_blank_chart();
    open_chart();
    enter_weight();
    keys({hang_up(), key::ESC});
    EXPECT_EQ(run_program(), 128 + SIGHUP);
    auto kept = file_bytes(chart0() + ".unsaved");
    EXPECT_EQ(kept.size(), 928u + 128u) << "the day with its weight";
    EXPECT_EQ(file_bytes(chart0()).size(), 928u) << "the chart itself is untouched";
}

TEST_F(ChartSafety, ClosedTerminalWithNothingChangedLeavesNoRecoveryFile) {
    make_blank_chart();
    open_chart();
    keys({hang_up(), key::ESC});
    EXPECT_EQ(run_program(), 128 + SIGHUP);
    EXPECT_FALSE(plat::file_exists(chart0() + ".unsaved"));
}
