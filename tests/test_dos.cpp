// Operating-system services: directories, atomic writes, starting a companion program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <fstream>

#include "app/shell.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "tests/harness.h"

using testing_support::HeadlessTest;
using testing_support::TempDir;

namespace {
// The temporary stream closes at the end of its statement, so the script is complete before it is
// run; Linux refuses to execute a file still open for writing. A new file has no execute bit,
// hence the chmod.
void write_script(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
}
}  // namespace

TEST(Dos, MakeDirectoryReportsAMissingParentAsPathNotFound) {
    TempDir dir;
    EXPECT_EQ(plat::make_directory(dir.file("charts")), 0);
    EXPECT_TRUE(plat::directory_exists(dir.file("charts")));
    EXPECT_EQ(plat::make_directory(dir.file("charts")), 0) << "an existing directory is used";
    EXPECT_EQ(plat::make_directory(dir.file("no/such/charts")), 2);
    // TempDir has made its directory the current one, which is why the tests below can start
    // manual.exe by its bare name.
    EXPECT_EQ(plat::current_directory().value(), dir.path());
    EXPECT_GT(plat::free_bytes(dir.file("not/yet/made")).value_or(0), 0u)
        << "free space of the nearest existing directory";
}

TEST(Dos, FailedAtomicWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string f = dir.file("chart");
    ASSERT_TRUE(plat::write_file_atomic(f, {1, 2, 3}));
    plat::fail_writes_after(0);
    // The refused content differs from 1, 2, 3 in length and value, so even a partial overwrite
    // would show in the read below.
    EXPECT_FALSE(plat::write_file_atomic(f, std::vector<std::uint8_t>(4096, 9)));
    // Failing stays switched on until -1 ends it, and the last write of this test has to succeed.
    plat::fail_writes_after(-1);
    EXPECT_EQ(plat::read_file(f).value(), (std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_TRUE(plat::write_file_atomic(f, {7}));
    EXPECT_EQ(plat::read_file(f).value(), (std::vector<std::uint8_t>{7}));
}

TEST(Dos, AtomicWriteKeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    const std::string f = dir.file("chart");
    ASSERT_TRUE(plat::write_file_atomic(f, {1}));
    ::chmod(f.c_str(), 0600);
    ASSERT_TRUE(plat::write_file_atomic(f, {2}));
    struct stat st{};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(Dos, AtomicWriteMakesNewFilesTheOwnersAlone) {
    TempDir dir;
    const std::string f = dir.file("picture.png");
    ASSERT_TRUE(plat::write_file_atomic(f, {1}));
    struct stat st{};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ::chmod(f.c_str(), 0644);
    // 0644 differs from the 0600 a new file gets, so this tells a kept mode from a freshly
    // assigned one.
    ASSERT_TRUE(plat::write_file_atomic(f, {2}));
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "a file shared on purpose stays shared";
}

TEST(Dos, StartsAProgramFromTheCurrentDirectoryOnly) {
    TempDir dir;
    plat::LaunchResult missing = plat::run_program("manual.exe", {"BRISKO"});
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.error, ENOENT);
    // The argument reaches the program as argv[1]; the exit code comes back.
    write_script(dir.file("manual.exe"), "[ \"$1\" = BRISKO ] && exit 3\nexit 9");
    // A lost or shifted argument would fall through to exit 9, so 3 proves both the argument and
    // the returned code.
    plat::LaunchResult r = plat::run_program("manual.exe", {"BRISKO"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_code, 3);
}

TEST(Dos, KeyboardSignalsWhileTheGuideRunsAreTheGuidesOnly) {
    TempDir dir;
    // An interrupt sent to FitLedger while it waits does not end it...
    write_script(dir.file("manual.exe"), "kill -INT $PPID; kill -QUIT $PPID; exit 4");
    // $PPID is this test process: unless run_program shields it from both signals while waiting,
    // the whole test run dies here.
    EXPECT_EQ(plat::run_program("manual.exe", {"BRISKO"}).exit_code, 4);
    // ...and the guide itself still ends on one.
    write_script(dir.file("manual.exe"), "kill -INT $$; exit 5");
    // $$ is the script itself, killed before it reaches exit 5; death by signal is reported as 128
    // + 2 = 130. Ignored signals are inherited through exec, so the child must not start with
    // SIGINT ignored.
    EXPECT_EQ(plat::run_program("manual.exe", {"BRISKO"}).exit_code, 128 + SIGINT);
}

class UserGuide : public HeadlessTest {};

TEST_F(UserGuide, ExitCodeOneMeansTheDataFileIsMissing) {
    TempDir dir;
    write_script(dir.file("manual.exe"), "exit 1");
    plat::put_text(3, 3, "menu text", 0x70);
    // Taken after the text is put up, so the comparison has something to lose if the message box
    // is not cleared away.
    plat::ScreenCells before = plat::save_screen();
    keys({plat::Step::check([] {
              EXPECT_EQ(plat::screen_text(10, 28, 43), "File FITLEDGR.WAY not in current directory.")
                  << plat::screen_dump();
          }),
          " "});
    app::run_user_guide();
    EXPECT_EQ(plat::save_screen(), before) << "the screen comes back as it was";
}
