// Operating-system services: directories, atomic writes, starting a companion program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/dos.h"
#include "platform/hangup.h"
#include "platform/screen.h"
#include "tests/harness.h"
#include "tests/keys.h"
#include "ui/companion.h"

using testing_support::HeadlessTest;
using testing_support::TempDir;

namespace {
// Exercises the operating-system layer on real files, links, pipes, locks and child processes.
// Each test works in its own TempDir, which is also the current directory, so a script written
// there as manual.exe is what run_program and run_user_guide start by its bare name. File errors
// are injected through process-wide switches, which a test must clear again because the plain Dos
// tests have no fixture to do it. The atomic-write tests check both the reported result and what
// is left on disk, including stray temporary files.
void write_script(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
}
}  // namespace

TEST(Dos, MakeDirectoryReportsAMissingParentAsPathNotFound) {
    TempDir dir;
    EXPECT_EQ(plat::make_directory(dir.file("charts")), plat::DosError::Ok);
    EXPECT_TRUE(plat::directory_exists(dir.file("charts")));
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("charts").c_str(), &st), 0);
    // The mask keeps the set-id and sticky bits as well, so the mode must be exactly 0700.
    EXPECT_EQ(st.st_mode & 07777, 0700u) << "private";
    EXPECT_EQ(plat::make_directory(dir.file("charts")), plat::DosError::Ok)
        << "an existing directory is used";
    EXPECT_EQ(plat::make_directory(dir.file("no/such/charts")), plat::DosError::FileNotFound);
    EXPECT_EQ(plat::current_directory().value(), dir.path());
    // A failed query becomes 0 through value_or and so fails the check.
    EXPECT_GT(plat::free_bytes(dir.file("not/yet/made")).value_or(0), 0u)
        << "free space of the nearest existing directory";
}

TEST(Dos, FailedAtomicWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string f = dir.file("chart");
    ASSERT_TRUE(plat::write_file_atomic(f, {1, 2, 3}));
    // With 0 the very next write fails. The switch goes back to -1 before the last write below,
    // which has to succeed.
    plat::fail_writes_after(0);
    EXPECT_FALSE(plat::write_file_atomic(f, std::vector<std::uint8_t>(4096, 9)));
    plat::fail_writes_after(-1);
    EXPECT_EQ(plat::read_file(f, testing_support::ANY_SIZE).value(), (std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_TRUE(plat::write_file_atomic(f, {7}));
    EXPECT_EQ(plat::read_file(f, testing_support::ANY_SIZE).value(), (std::vector<std::uint8_t>{7}));
}

TEST(Dos, AtomicWriteKeepsThePermissionsOfTheFileItReplaces) {
    TempDir dir;
    const std::string f = dir.file("chart");
    ASSERT_TRUE(plat::write_file_atomic(f, {1}));
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "a new file is private";
    ::chmod(f.c_str(), 0640);
    // The mode is now 0640, so a replacement that merely got the private mode of a new file would
    // show up as 0600.
    ASSERT_TRUE(plat::write_file_atomic(f, {2}));
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

namespace {
using Bytes = std::vector<std::uint8_t>;

// Counts directory entries of every kind, without "." and "..", so a leftover temporary file
// raises the number.
std::size_t files_in(const std::string& dir) {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}));
}

// Tells a file rewritten in place, which keeps its inode, from one replaced by a rename. Gives 0
// when the file cannot be examined.
ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Fails each file call of one write in turn: the write reports failure and the
// old file is still whole, or it reports success and the new file is whole.
// Returns how many of the calls were failed.
int fail_each_call(const std::string& f, const Bytes& old_bytes, const Bytes& new_bytes, bool in_place) {
    int failed = 0;
    // Ends at the first n that no call reaches. A write of five calls fails for n = 0 to 4, goes
    // through at n = 5 and returns 5; the limit of 20 only bounds the loop.
    for (int n = 0; n < 20; ++n) {
        plat::clear_file_faults();
        // Every round starts from the old contents, written with no faults set. The -1 matches no
        // expected count, so a failed preparation fails the calling test.
        if (!plat::write_file_atomic(f, old_bytes)) return -1;
        plat::clear_file_faults();
        // Refusing every temporary file forces the write in place. That refused attempt is itself
        // call 0, so the call to fail moves up by one: n = 0 aims at call 1.
        if (in_place) plat::fail_file_calls(plat::FileCall::CreateTemp, EACCES);
        plat::fail_file_call(n + (in_place ? 1 : 0), ENOSPC);  // past the refused temporary file
        bool ok = plat::write_file_atomic(f, new_bytes);
        // Calls are numbered from 0, so call n was reached only if more than n were made. In a
        // five-call write 5 > 4 holds for n = 4, but 5 > 5 does not for n = 5.
        bool hit = plat::file_calls_made() > n + (in_place ? 1 : 0);
        plat::clear_file_faults();
        Bytes now = plat::read_file(f, testing_support::ANY_SIZE).value_or(Bytes{});
        if (!hit) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(now, new_bytes);
            return failed;
        }
        ++failed;
        EXPECT_FALSE(ok) << "call " << n << " failed, yet the write reported success";
        // A write in place changes the old file directly, so a failure partway can leave neither
        // version whole; there only the reported failure is checked.
        if (!in_place) {
            EXPECT_EQ(now, old_bytes) << "call " << n;
        }
    }
    return failed;
}
}  // namespace

TEST(Dos, EveryFailingCallOfAnAtomicWriteIsReportedAndKeepsTheOldFile) {
    TempDir dir;
    const std::string f = dir.file("FITLEDGR.000");
    // Create, write, flush, close, rename.
    EXPECT_EQ(fail_each_call(f, Bytes(3000, 1), Bytes(5000, 2), false), 5);
    // The last round of fail_each_call succeeds, so the one entry is the chart itself.
    EXPECT_EQ(files_in(dir.path()), 1u) << "no temporary file is left behind";
}

TEST(Dos, DirectoryRefusingNewFilesGetsTheWriteInPlace) {
    TempDir dir;
    const std::string f = dir.file("FITLEDGR.000");
    ASSERT_TRUE(plat::write_file_atomic(f, Bytes(3000, 1)));
    // Taken before the fault is set, to compare with the inode after the writes.
    ino_t inode = inode_of(f);
    // Unlike fail_file_call, which picks one call by its number, this refuses every call of the
    // kind until the faults are cleared.
    plat::fail_file_calls(plat::FileCall::CreateTemp, EACCES);
    EXPECT_FALSE(plat::directory_writable(dir.path()));
    // Shorter, then longer than what is there: cut to length either way.
    for (const Bytes& b : {Bytes(1000, 2), Bytes(4000, 3)}) {
        EXPECT_TRUE(plat::write_file_atomic(f, b));
        EXPECT_EQ(plat::read_file(f, testing_support::ANY_SIZE).value(), b);
    }
    EXPECT_EQ(inode_of(f), inode) << "the file itself was written";
    // Writing in place needs a file that is already there, so the fallback cannot help with a new
    // name.
    EXPECT_FALSE(plat::write_file_atomic(dir.file("FITLEDGR.001"), Bytes(10, 1)))
        << "a new file cannot be made there";
    plat::clear_file_faults();
    // Open, write, cut to length, flush, close: each failure is reported.
    EXPECT_EQ(fail_each_call(f, Bytes(3000, 1), Bytes(2000, 2), true), 5);
    EXPECT_EQ(files_in(dir.path()), 1u);
}

TEST(Dos, SymbolicLinksAreWrittenThrough) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    std::filesystem::create_directory(dir.file("real/charts"));
    ASSERT_TRUE(plat::write_file_atomic(dir.file("real/charts/FITLEDGR.000"), Bytes(10, 1)));
    // A linked file (relative link, two hops) and a linked directory.
    std::filesystem::create_symlink("real/charts/FITLEDGR.000", dir.file("hop"));
    // The path is chart, then hop, then real/charts/FITLEDGR.000; each relative target is resolved
    // from the directory holding the link.
    std::filesystem::create_symlink("hop", dir.file("chart"));
    std::filesystem::create_directory_symlink("real/charts", dir.file("charts"));
    ASSERT_TRUE(plat::write_file_atomic(dir.file("chart"), Bytes(20, 2)));
    // Written through the linked directory and read back through the linked file: getting the same
    // 30 bytes shows that both lead to one file.
    ASSERT_TRUE(plat::write_file_atomic(dir.file("charts/FITLEDGR.000"), Bytes(30, 3)) &&
                plat::read_file(dir.file("chart"), testing_support::ANY_SIZE).value() == Bytes(30, 3));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("chart")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("hop")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("charts")));
    // Neither a second chart nor a temporary file was left beside the target.
    EXPECT_EQ(files_in(dir.file("real/charts")), 1u);
}

TEST(Dos, APipeIsWrittenStraightNotReplaced) {
    // As `-o /dev/stdout` into a pipe: the reader gets the bytes and the pipe stays.
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader must be open first, since opening a pipe for writing normally waits for one.
    // O_NONBLOCK lets this open return although there is no writer yet.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(plat::write_file_atomic(fifo, Bytes(1000, 7)));
    // Larger than the 1000 bytes sent, so surplus bytes would show in the count.
    Bytes got(2000);
    ssize_t n = ::read(reader, got.data(), got.size());
    ::close(reader);
    EXPECT_EQ(n, 1000);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(files_in(dir.path()), 1u) << "no temporary file left";
}

TEST(Dos, StaleTemporaryFilesAreRemovedAndLiveOnesKept) {
    TempDir dir;
    // Yields the number of a process that has certainly ended. The child leaves with _exit so that
    // it runs none of the test program's exit handlers, and waitpid reaps it, because an unreaped
    // child still counts as existing.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // The parent of the test process serves as a running process other than the test itself.
    std::string gone = ".tmp" + std::to_string(dead), live = ".tmp" + std::to_string(::getppid());
    for (const char* n : {"FITLEDGR.000", "FITLEDGR.DIR", "FITLEDGR.000.unsaved", "notes.txt"})
        std::ofstream(dir.file(n + gone));
    std::ofstream(dir.file("FITLEDGR.001" + live));
    // The suffix carries no process number, so the file must be left alone.
    std::ofstream(dir.file("FITLEDGR.000.tmpx"));
    // Only names beginning with the prefix are candidates, which spares notes.txt although its
    // process is gone too.
    plat::remove_stale_temp_files(dir.path(), "FITLEDGR.");
    for (const char* n : {"FITLEDGR.000", "FITLEDGR.DIR", "FITLEDGR.000.unsaved"})
        EXPECT_FALSE(plat::file_exists(dir.file(n + gone))) << n;
    EXPECT_TRUE(plat::file_exists(dir.file("notes.txt" + gone))) << "not one of ours";
    EXPECT_TRUE(plat::file_exists(dir.file("FITLEDGR.001" + live))) << "its process still runs";
    EXPECT_TRUE(plat::file_exists(dir.file("FITLEDGR.000.tmpx")));
}

TEST(Dos, ASaveRemovesWhatKilledSavesOfTheSameFileLeft) {
    // Beside a linked chart's target, or an export's file, no start-up clean-up
    // looks: the next save of the file does.
    TempDir dir;
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    std::string gone = ".tmp" + std::to_string(dead), live = ".tmp" + std::to_string(::getppid());
    std::filesystem::create_directory(dir.file("real"));
    // The target does not exist yet, so the save has to create it through the link and look for
    // leftovers in real, not beside the link.
    std::filesystem::create_symlink("real/mine.cht", dir.file("FITLEDGR.000"));
    // The name mine.cht.old begins with mine.cht, so matching by prefix alone would wrongly remove
    // its temporary file.
    for (const char* n : {"real/mine.cht", "real/mine.cht.old", "real/other.cht"})
        std::ofstream(dir.file(n + gone));
    std::ofstream(dir.file("real/mine.cht" + live));
    ASSERT_TRUE(plat::write_file_atomic(dir.file("FITLEDGR.000"), Bytes(10, 1)));
    EXPECT_FALSE(plat::file_exists(dir.file("real/mine.cht" + gone)));
    EXPECT_TRUE(plat::file_exists(dir.file("real/mine.cht" + live))) << "its process still runs";
    EXPECT_TRUE(plat::file_exists(dir.file("real/mine.cht.old" + gone))) << "another file's";
    EXPECT_TRUE(plat::file_exists(dir.file("real/other.cht" + gone)));
}

TEST(Dos, DirectoryLockIsHeldUntilReleased) {
    TempDir dir;
    int first = -1, second = -1;
    ASSERT_EQ(plat::lock_directory(dir.path(), first), plat::LockResult::Taken);
    // Even a second attempt from the same process is refused while the first handle is held.
    EXPECT_EQ(plat::lock_directory(dir.path(), second), plat::LockResult::Busy);
    // Files replaced inside the directory do not matter to the lock.
    ASSERT_TRUE(plat::write_file_atomic(dir.file("FITLEDGR.DIR"), Bytes(562, 0)));
    EXPECT_EQ(plat::lock_directory(dir.path(), second), plat::LockResult::Busy);
    plat::unlock_directory(first);
    EXPECT_EQ(plat::lock_directory(dir.path(), second), plat::LockResult::Taken);
    plat::unlock_directory(second);
    EXPECT_EQ(plat::lock_directory(dir.file("missing"), second), plat::LockResult::Unavailable);
}

TEST(Dos, StartsAProgramFromTheCurrentDirectoryOnly) {
    TempDir dir;
    // Nothing has been written to the new directory yet, so the start itself fails and the error
    // is ENOENT.
    plat::LaunchResult missing = plat::run_program("manual.exe", {"BRISKO"});
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.error, ENOENT);
    // The argument reaches the program as argv[1]; the exit code comes back.
    write_script(dir.file("manual.exe"), "[ \"$1\" = BRISKO ] && exit 3\nexit 9");
    // The script ends with 3 only when it got the argument and with 9 otherwise, so 3 proves both
    // the argument and the returned code.
    plat::LaunchResult r = plat::run_program("manual.exe", {"BRISKO"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_code, 3);
}

TEST(Dos, TheGuideDoesNotInheritTheSignalsFitLedgerIgnores) {
    TempDir dir;
    struct sigaction ignore {
    }, old_pipe{}, old_xfsz{};
    // An ignored signal stays ignored across exec, while a handled one returns to its default, so
    // the launcher has to reset these itself.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &old_pipe);
    ::sigaction(SIGXFSZ, &ignore, &old_xfsz);
    // Exit 0 when neither SIGPIPE (bit 12) nor SIGXFSZ (bit 24) is ignored.
    write_script(dir.file("manual.exe"),
                 "m=$(awk '/^SigIgn/ {print $2}' /proc/$$/status)\nexit $(( (0x$m & 0x1001000) != 0 ))");
    // Signal n is bit n - 1 of the SigIgn mask: SIGPIPE, 13, gives 0x1000 and SIGXFSZ, 25, gives
    // 0x1000000, together 0x1001000. The result is kept and checked after the old handling is
    // back.
    int code = plat::run_program("manual.exe", {"BRISKO"}).exit_code;
    ::sigaction(SIGPIPE, &old_pipe, nullptr);
    ::sigaction(SIGXFSZ, &old_xfsz, nullptr);
    EXPECT_EQ(code, 0);
}

TEST(Dos, KeyboardSignalsWhileTheGuideRunsAreTheGuidesOnly) {
    TempDir dir;
    // An interrupt sent to FitLedger while it waits does not end it...
    write_script(dir.file("manual.exe"), "kill -INT $PPID; kill -QUIT $PPID; exit 4");
    // $PPID is the test process here, so getting 4 back also shows that it survived both signals.
    EXPECT_EQ(plat::run_program("manual.exe", {"BRISKO"}).exit_code, 4);
    // ...and the guide itself still ends on one.
    write_script(dir.file("manual.exe"), "kill -INT $$; exit 5");
    // Death by a signal is reported as 128 plus its number, here 130. An exit code of 5 would mean
    // the script had inherited an ignored SIGINT.
    EXPECT_EQ(plat::run_program("manual.exe", {"BRISKO"}).exit_code, 128 + SIGINT);
}

namespace {
// Only records the signal, leaving the waiting code to act on it. It has C linkage because
// sigaction takes a C function pointer.
extern "C" void record_for_test(int sig) { plat::record_end_signal(sig); }
}  // namespace

TEST(Dos, AKillMeantForFitLedgerEndsTheGuideItWaitsFor) {
    TempDir dir;
    // A signal recorded earlier would otherwise look as if it had arrived during this run.
    plat::clear_end_signal();
    struct sigaction record {
    }, old{};
    // The flags stay zero, without SA_RESTART, so the signal interrupts a blocking wait and the
    // recorded signal can be noticed.
    record.sa_handler = record_for_test;  // as FitLedger's own: no restart
    sigemptyset(&record.sa_mask);
    ::sigaction(SIGTERM, &record, &old);
    // With exec, sleep takes over the shell's process, so a signal sent to the child ends sleep
    // itself instead of leaving it orphaned.
    write_script(dir.file("manual.exe"), "kill -TERM $PPID; exec sleep 20");
    int code = plat::run_program("manual.exe", {"BRISKO"}).exit_code;
    ::sigaction(SIGTERM, &old, nullptr);
    plat::clear_end_signal();
    // SIGTERM is 15, so 143 is expected; a guide left alone would end after 20 seconds with 0.
    EXPECT_EQ(code, 128 + SIGTERM) << "the guide was not left running";
}

class UserGuide : public HeadlessTest {};

TEST_F(UserGuide, ExitCodeOneMeansTheDataFileIsMissing) {
    TempDir dir;
    write_script(dir.file("manual.exe"), "exit 1");
    // Puts something recognisable on the screen, so that restoring a blank screen would not pass
    // the comparison.
    plat::put_text(3, 3, "menu text", 0x70);
    plat::ScreenCells before = plat::save_screen();
    // The check runs when the program asks for its next key, while the message is still up; the
    // key after it then takes the message away.
    keys({plat::Step::check([] {
              EXPECT_EQ(plat::screen_text(10, 28, 43), "File FITLEDGR.WAY not in current directory.")
                  << plat::screen_dump();
          }),
          ANY_KEY});
    ui::run_user_guide();
    EXPECT_EQ(plat::save_screen(), before) << "the screen comes back as it was";
}
