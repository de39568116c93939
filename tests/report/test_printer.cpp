// The system printer device: a job kept until the run ends well, then appended
// to LPT1.PRN without a spooler (or without a destination), or piped to a
// spooler process (a small stand-in script here); a dropped job reaches neither.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>

#include "platform/dos.h"
#include "platform/printer.h"
#include "platform/progdir.h"
#include "report/output.h"
#include "report/run.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "tests/report_fixture.h"

using testing_support::file_bytes;
using testing_support::TempDir;

namespace {
std::string text_of(const std::string& path) {
    auto b = file_bytes(path);
    return std::string(b.begin(), b.end());
}

void write_text(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

// Sends text the way the report code does: a character whenever the printer is ready.
std::uint8_t send_all(plat::Printer& p, const std::string& text) {
    for (char c : text) {
        std::uint8_t st = 0;
        while ((st = p.status()) == plat::PRN_BUSY) ::usleep(1000);
        if (st != plat::PRN_READY) return st;
        p.send(static_cast<std::uint8_t>(c));
    }
    return plat::PRN_READY;
}

bool no_child_left() {
    errno = 0;
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

class SystemPrinter : public ::testing::Test {
  protected:
    TempDir dir;
    plat::SystemPrinter printer;
    std::string job_file = dir.file("lp-stand-in.job");
    // A spooler that keeps its input only once it has all of it, then exits with `rc`.
    void stand_in_spooler(int rc = 0) {
        std::string script = dir.file("lp-stand-in");
        write_text(script,
                   "#!/bin/sh\ncat > \"$0.part\" || exit 1\nmv \"$0.part\" \"$0.job\"\nexit " +
                       std::to_string(rc) + "\n",
                   0755);
        printer.spooler = script;
    }
};

TEST_F(SystemPrinter, WithoutSpoolerAJobIsAppendedWholeOrNotAtAll) {
    printer.spooler = "fitledger-no-such-spooler";
    // A dropped job where there was no file leaves no file.
    EXPECT_EQ(send_all(printer, "lost"), plat::PRN_READY);
    EXPECT_TRUE(printer.end_job(false));
    EXPECT_FALSE(plat::file_exists("LPT1.PRN"));

    EXPECT_EQ(send_all(printer, "first\r\n\f"), plat::PRN_READY);
    EXPECT_TRUE(printer.end_job(true));
    EXPECT_EQ(text_of("LPT1.PRN"), "first\r\n\f");
    struct stat st {};
    ASSERT_EQ(::stat("LPT1.PRN", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_EQ(send_all(printer, "aborted half"), plat::PRN_READY);
    EXPECT_TRUE(printer.end_job(false));
    EXPECT_EQ(text_of("LPT1.PRN"), "first\r\n\f") << "a dropped job leaves the file as it was";

    send_all(printer, "second");
    EXPECT_TRUE(printer.end_job(true));
    EXPECT_EQ(text_of("LPT1.PRN"), "first\r\n\fsecond");
    EXPECT_FALSE(printer.job_open());
}

TEST_F(SystemPrinter, WithoutSpoolerTheFileIsInTheProgramDirectory) {
    printer.spooler = "fitledger-no-such-spooler";
    plat::places.dir = dir.file("prog");
    ASSERT_EQ(plat::make_directory(plat::places.dir), plat::DosError::Ok);
    send_all(printer, "kept");
    EXPECT_TRUE(printer.end_job(true));
    send_all(printer, "dropped");
    EXPECT_TRUE(printer.end_job(false));
    plat::places = plat::ProgramPlaces{};
    EXPECT_EQ(text_of(dir.file("prog/LPT1.PRN")), "kept");
    EXPECT_FALSE(plat::file_exists("LPT1.PRN")) << "nothing in the current directory";
}

TEST_F(SystemPrinter, AFileThatCannotBeWrittenFailsTheJobAndLeavesNoNewFile) {
    printer.spooler = "fitledger-no-such-spooler";
    ASSERT_EQ(plat::make_directory("LPT1.PRN"), plat::DosError::Ok);
    EXPECT_EQ(send_all(printer, "text"), plat::PRN_READY) << "the text is kept until the run ends";
    EXPECT_FALSE(printer.end_job(true));
    EXPECT_TRUE(plat::directory_exists("LPT1.PRN"));
    ASSERT_TRUE(plat::remove_file(dir.file("LPT1.PRN")) || ::rmdir("LPT1.PRN") == 0);

    // A disk that fills up half-way: a file the job made goes again, one that
    // was there is cut back to what it held.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &old);
    struct rlimit limit {
    }, small{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    small = limit;
    small.rlim_cur = 10;
    for (bool existed : {false, true}) {
        if (existed) write_text("LPT1.PRN", "12345");
        ::setrlimit(RLIMIT_FSIZE, &small);
        send_all(printer, "more than ten bytes");
        bool ok = printer.end_job(true);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_FALSE(ok) << existed;
        EXPECT_EQ(plat::file_exists("LPT1.PRN"), existed);
        if (existed) {
            EXPECT_EQ(text_of("LPT1.PRN"), "12345");
        }
    }
    ::sigaction(SIGXFSZ, &old, nullptr);
}

TEST_F(SystemPrinter, SpoolerGetsTheWholeJobOnSubmit) {
    stand_in_spooler();
    // More than a pipe holds, so the printer is busy at times.
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "line " + std::to_string(i) + " of the report\r\n";
    EXPECT_EQ(send_all(printer, text), plat::PRN_READY);
    EXPECT_TRUE(printer.end_job(true));
    EXPECT_EQ(text_of(job_file), text);
    EXPECT_TRUE(no_child_left());
}

TEST_F(SystemPrinter, DroppedJobNeverReachesTheSpooler) {
    stand_in_spooler();
    EXPECT_EQ(send_all(printer, std::string(3000, 'x')), plat::PRN_READY);
    EXPECT_TRUE(printer.end_job(false));
    EXPECT_FALSE(plat::file_exists(job_file));
    EXPECT_TRUE(no_child_left());
    EXPECT_FALSE(printer.job_open());
}

TEST_F(SystemPrinter, SpoolerEndingWithAnErrorFailsTheSubmit) {
    stand_in_spooler(3);
    send_all(printer, "text\r\n");
    EXPECT_FALSE(printer.end_job(true));
    EXPECT_TRUE(no_child_left());
}

TEST_F(SystemPrinter, SpoolerThatNeverFinishesFailsTheSubmitInsteadOfHanging) {
    std::string script = dir.file("slow-lp");
    write_text(script, "#!/bin/sh\ncat > /dev/null\nexec sleep 60\n", 0755);
    printer.spooler = script;
    printer.submit_wait_ms = 200;
    send_all(printer, "text\r\n");
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(printer.end_job(true));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(no_child_left());
}

TEST_F(SystemPrinter, SpoolerThatCannotStartFailsTheJob) {
    std::string script = dir.file("broken-lp");
    write_text(script, "#!/fitledger/no/such/shell\n", 0755);
    printer.spooler = script;
    EXPECT_EQ(send_all(printer, "text"), plat::PRN_READY);
    EXPECT_FALSE(printer.end_job(true));
    EXPECT_TRUE(no_child_left());
    EXPECT_FALSE(plat::file_exists("LPT1.PRN"));
}

// lpstat beside lp tells whether the server has a default destination: one that
// answers without one sends the job to LPT1.PRN, as if there were no lp; one
// that does not answer may have one, so the job is lp's (and fails there).
TEST_F(SystemPrinter, ASpoolerWithoutADestinationIsNoSpooler) {
    stand_in_spooler();
    struct Case {
        const char* lpstat_says;
        bool to_file;
    } cases[] = {
        {"scheduler is running\nno system default destination\n", true},
        {"scheduler is running\nsystem default destination: desk\n", false},
        {"scheduler is not running\nno system default destination\n", false},
    };
    for (const Case& c : cases) {
        write_text(dir.file("lpstat"), std::string("#!/bin/sh\nprintf '") + c.lpstat_says + "'\n", 0755);
        ::unlink("LPT1.PRN");
        ::unlink(job_file.c_str());
        send_all(printer, "report\r\n");
        EXPECT_TRUE(printer.end_job(true)) << c.lpstat_says;
        EXPECT_EQ(plat::file_exists("LPT1.PRN"), c.to_file) << c.lpstat_says;
        EXPECT_EQ(plat::file_exists(job_file), !c.to_file) << c.lpstat_says;
        EXPECT_TRUE(no_child_left());
    }
}

// An lpstat that never answers (a print server out of reach) holds the job no
// longer than a spooler may: the job goes to lp, which has it.
TEST_F(SystemPrinter, AnLpstatThatNeverAnswersDoesNotHoldTheJob) {
    stand_in_spooler();
    write_text(dir.file("lpstat"), "#!/bin/sh\nexec sleep 60\n", 0755);
    printer.submit_wait_ms = 200;
    send_all(printer, "report\r\n");
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(printer.end_job(true));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(text_of(job_file), "report\r\n");
    EXPECT_FALSE(plat::file_exists("LPT1.PRN"));
    EXPECT_TRUE(no_child_left());
}

// The report run on the system printer: two months reach the spooler as one job;
// a key while printing leaves no job.
class SpoolerRun : public testing_support::ReportTest {
  protected:
    void TearDown() override {
        plat::set_printer(nullptr);
        ReportTest::TearDown();
    }
    plat::SystemPrinter system;
};

TEST_F(SpoolerRun, TwoMonthsAreOneJobAndAnAbortIsNone) {
    TempDir dir;
    write_text(dir.file("lp"), "#!/bin/sh\ncat > \"$0.part\" && mv \"$0.part\" \"$0.job\"\n", 0755);
    system.spooler = dir.file("lp");
    plat::set_printer(&system);
    day(3, 5, 150);
    day(4, 5, 149);
    print(3, 4);
    std::string job = text_of(dir.file("lp.job"));
    EXPECT_EQ(pages_of(plain(job)).size(), 2u);
    EXPECT_EQ(job.substr(job.size() - 3), "\r\n\f");
    EXPECT_TRUE(no_child_left());

    ASSERT_TRUE(plat::remove_file(dir.file("lp.job")));
    keys({months(3, 4), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM, key::RET,
          plat::Step::quiet(3000), "x", key::RET, key::ESC});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_FALSE(plat::file_exists(dir.file("lp.job")));
    EXPECT_TRUE(no_child_left());
}
// Without a spooler: a run appends its pages to LPT1.PRN; a key mid-page leaves
// the file exactly as it was.
TEST_F(SpoolerRun, WithoutSpoolerARunAppendsToTheFileAndAnAbortLeavesIt) {
    TempDir dir;
    system.spooler = "fitledger-no-such-spooler";
    plat::set_printer(&system);
    write_text("LPT1.PRN", "earlier job\r\n\f");
    day(3, 5, 150);
    print(3, 3);
    std::string after = text_of("LPT1.PRN");
    ASSERT_EQ(after.substr(0, 14), "earlier job\r\n\f");
    EXPECT_EQ(footer_line_of(plain(after.substr(14))), 64);
    EXPECT_EQ(after.substr(after.size() - 3), "\r\n\f");

    keys({months(3, 3), destination_menu::PRINTER_ITEM, key::RET, next_menu::BEGIN_PRINTING_ITEM, key::RET,
          plat::Step::quiet(500), "x", key::RET, key::ESC});
    report::run_monthly_reports(report::WEIGHT_REPORTS);
    EXPECT_EQ(headless().keys_left(), 0u);
    EXPECT_EQ(text_of("LPT1.PRN"), after);
}

// The status byte as the line printer reads it before every character: the
// bits tested in their order, bits 1 and 2 ignored, a busy or acknowledging
// printer waited for until a key ends the wait, and a key before any problem.
class PrinterStatusOrder : public testing_support::ReportTest {};

TEST_F(PrinterStatusOrder, BitsAreTestedInTheirOrder) {
    struct Case {
        std::uint8_t status;
        report::PrinterStatus result;
        bool key_first;  // a key is waiting at the first poll
    } cases[] = {
        {0x90, report::PrinterStatus::Sent, false},
        {0x96, report::PrinterStatus::Sent, false},     // bits 1 and 2 are masked off
        {0xB9, report::PrinterStatus::Timeout, false},  // time-out before I/O error and paper
        {0xB8, report::PrinterStatus::IoError, false},  // I/O error before paper
        {0xB0, report::PrinterStatus::NoPaper, false},
        {0x20, report::PrinterStatus::NoPaper, false},  // paper before the selected bit
        {0x80, report::PrinterStatus::IoError, false},  // not selected
        {0x10, report::PrinterStatus::Key, false},      // busy: polled until the key
        {0xD0, report::PrinterStatus::Key, false},      // acknowledge set: not ready either
        {0x01, report::PrinterStatus::Key, true},       // a waiting key comes before any problem
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status 0x" << std::hex << int{c.status});
        printer().reset();
        printer().status_byte = c.status;
        headless().reset();
        bool busy = c.result == report::PrinterStatus::Key && !c.key_first;
        if (c.key_first) keys({"z"});
        else keys({plat::Step::quiet(busy ? 5 : -1), "z"});
        EXPECT_EQ(report::print_to_lpt1("ab\n"), c.result);
        EXPECT_EQ(printer().job, c.result == report::PrinterStatus::Sent ? "ab\r\n" : "");
        if (busy) {
            EXPECT_EQ(printer().polls, 6);
        }
        if (c.result == report::PrinterStatus::Key) {
            EXPECT_EQ(headless().keys_left(), 1u) << "the key is not read";
        }
    }
    headless().reset();
}
}  // namespace
