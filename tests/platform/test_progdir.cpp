// The program directory: which one a start names, how it is made, the names
// inside it, the installed files that furnish it, and the guide program
// started there from where it is installed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/dos.h"
#include "platform/progdir.h"
#include "tests/harness.h"

using testing_support::TempDir;

namespace {
// A file that cannot be read gives "(missing)", so a failed comparison tells it apart from an
// empty file.
std::string text_of(const std::string& path) {
    auto b = plat::read_file(path, testing_support::ANY_SIZE);
    return b ? std::string(b->begin(), b->end()) : "(missing)";
}

// The temporary stream is closed at the end of its statement, so the text is on file before the
// mode changes. The explicit chmod gives the exact mode whatever the umask.
void write_text(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

// The mask drops the file type and keeps the permission bits. A path that cannot be examined gives
// 0, and a link gives the mode of its target.
mode_t mode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// An environment variable set (or unset) for the life of the object.
class EnvVar {
  public:
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer getenv returned. No value means unset, which differs from set but empty.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set before, which makes the destructor unset it rather than
    // leave it empty.
    std::optional<std::string> old_;
};

// Relative names are expected to resolve under dir.path(), so these tests depend on the temporary
// directory being the current one.
class ProgramDirectory : public ::testing::Test {
  protected:
    // plat::places is shared by the whole process. A bin_dir left over from one test would let
    // installed_file find copies where another test expects none.
    void TearDown() override { plat::places = plat::ProgramPlaces{}; }
    TempDir dir;
};
}  // namespace

TEST_F(ProgramDirectory, TheOptionThenTheEnvironmentThenTheHome) {
    struct Case {
        std::optional<std::string> option, env, home;
        std::string expected;  // "" when none can be told
    } cases[] = {
        {"/data/fit", "/env/fit", "/home/u", "/data/fit"},
        {std::nullopt, "/env/fit", "/home/u", "/env/fit"},
        {std::nullopt, "", "/home/u", "/home/u/fitledger"},  // an empty variable is no choice
        {std::nullopt, std::nullopt, "/home/u/", "/home/u/fitledger"},
        {"mine", std::nullopt, "/home/u", dir.path() + "/mine"},  // from the current directory
        {"../x/./y/", std::nullopt, "/home/u",
         std::filesystem::path(dir.path()).parent_path().string() + "/x/y"},
        {std::nullopt, "rel", "/home/u", dir.path() + "/rel"},
        {"/", std::nullopt, "/home/u", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.value_or("(no option)") + " / " + c.env.value_or("(unset)"));
        // Both variables are replaced for one round of the loop, so the tester's own environment
        // cannot decide a case.
        EnvVar env("FITLEDGER_DIR", c.env), home("HOME", c.home);
        std::string error;
        EXPECT_EQ(plat::choose_program_directory(c.option, error).value_or(""), c.expected) << error;
    }
}

TEST_F(ProgramDirectory, MadePrivateWithEveryDirectoryOnTheWay) {
    plat::places.dir = dir.file("a/b/fitledger");
    std::string error;
    ASSERT_TRUE(plat::make_program_directory(error)) << error;
    // Checks the parents as well as the last directory, since none of the three existed before the
    // call.
    for (const char* made : {"a", "a/b", "a/b/fitledger"}) EXPECT_EQ(mode_of(dir.file(made)), 0700u) << made;
    // One that is there already is used as it is.
    ::chmod(plat::places.dir.c_str(), 0750);
    EXPECT_TRUE(plat::make_program_directory(error));
    EXPECT_EQ(mode_of(plat::places.dir), 0750u);

    // A plain file in the way fails in two forms: as the program directory itself, with a message
    // of its own, and as a parent of it, with the system's text for ENOTDIR.
    write_text(dir.file("file"), "x");
    plat::places.dir = dir.file("file");
    EXPECT_FALSE(plat::make_program_directory(error));
    EXPECT_EQ(error, "it is not a directory");
    plat::places.dir = dir.file("file/below");
    EXPECT_FALSE(plat::make_program_directory(error));
    EXPECT_EQ(error, "Not a directory");
}

TEST_F(ProgramDirectory, NamesInsideItAndAbsoluteOnesAsTheyStand) {
    EXPECT_EQ(plat::program_file("fitledgr.sys"), "fitledgr.sys") << "none set: the current directory";
    EXPECT_EQ(plat::program_directory().value_or(""), dir.path());
    plat::places.dir = "/p/fit";
    EXPECT_EQ(plat::program_file("fitledgr.sys"), "/p/fit/fitledgr.sys");
    EXPECT_EQ(plat::program_file("CHARTS"), "/p/fit/CHARTS") << "a relative Data Directory";
    EXPECT_EQ(plat::program_file("/data/CHARTS"), "/data/CHARTS");
    EXPECT_EQ(plat::program_directory().value_or(""), "/p/fit");
    // The root already ends in a slash, so joining must not give "//LPT1.PRN".
    plat::places.dir = "/";
    EXPECT_EQ(plat::program_file("LPT1.PRN"), "/LPT1.PRN");
}

TEST_F(ProgramDirectory, FurnishedFromTheInstalledCopiesNeverOverTheUsersOwn) {
    // Laid out like an install prefix: bin_dir names prefix/bin, and the lookups go to its
    // siblings, lib/fitledger for programs and share/fitledger for data.
    const std::string prefix = dir.file("prefix");
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(prefix + "/lib/fitledger");
    std::filesystem::create_directories(prefix + "/share/fitledger");
    write_text(prefix + "/lib/fitledger/manual.exe", "#!/bin/sh\nexit 0\n", 0755);
    write_text(prefix + "/share/fitledger/sample.cht", "installed sample");
    write_text(prefix + "/share/fitledger/FITLEDGR.WAY", "installed guide");
    plat::places.dir = dir.file("home/fitledger");
    std::filesystem::create_directories(plat::places.dir);
    std::string error;

    // Not installed (a build tree, or no place known): nothing to copy.
    EXPECT_FALSE(plat::installed_file("sample.cht", plat::Installed::Data));
    // Having no installed copy counts as success, so the caller must not take true to mean that
    // the file now exists.
    EXPECT_TRUE(plat::furnish_program_file("sample.cht", plat::Installed::Data, error));
    EXPECT_FALSE(plat::file_exists(plat::program_file("sample.cht")));

    plat::places.bin_dir = prefix + "/bin";
    EXPECT_EQ(plat::installed_file("manual.exe", plat::Installed::Program).value_or(""),
              prefix + "/lib/fitledger/manual.exe");
    EXPECT_FALSE(plat::installed_file("manual.exe", plat::Installed::Data)) << "programs live in lib";
    write_text(plat::program_file("FITLEDGR.WAY"), "the user's own");
    // The link's target does not exist, so a check that follows links would take the name as free.
    // The link itself has to count as the user's file.
    std::filesystem::create_symlink("nowhere", plat::program_file("sample.cht"));
    for (const char* name : {"sample.cht", "FITLEDGR.WAY"})
        EXPECT_TRUE(plat::furnish_program_file(name, plat::Installed::Data, error)) << error;
    EXPECT_TRUE(plat::furnish_program_file("manual.exe", plat::Installed::Program, error)) << error;
    EXPECT_EQ(text_of(plat::program_file("FITLEDGR.WAY")), "the user's own");
    EXPECT_TRUE(std::filesystem::is_symlink(plat::program_file("sample.cht")))
        << "a link of the user's stays";
    // Installed as 0755 and copied as 0700: the owner's execute bit survives while group and
    // others lose access. The data file below goes from 0644 to 0600 in the same way.
    EXPECT_EQ(mode_of(plat::program_file("manual.exe")), 0700u) << "still a program, the user's only";

    // This removes the link, not a target, so the name is free and the next call really copies.
    std::filesystem::remove(plat::program_file("sample.cht"));
    EXPECT_TRUE(plat::furnish_program_file("sample.cht", plat::Installed::Data, error));
    EXPECT_EQ(text_of(plat::program_file("sample.cht")), "installed sample");
    EXPECT_EQ(mode_of(plat::program_file("sample.cht")), 0600u);

    // Furnishing does not create the program directory; with it absent the copy fails, and the
    // error names the source first.
    plat::places.dir = dir.file("missing/fitledger");
    EXPECT_FALSE(plat::furnish_program_file("sample.cht", plat::Installed::Data, error));
    EXPECT_NE(error.find("cannot copy " + prefix + "/share/fitledger/sample.cht to "), std::string::npos)
        << error;
}

TEST_F(ProgramDirectory, TheGuideRunsInItWhereverItIsStartedFrom) {
    plat::places.dir = dir.file("prog");
    std::filesystem::create_directories(plat::places.dir);
    // Kept outside the program directory, so the directory the script reports cannot simply be its
    // own.
    const std::string installed = dir.file("lib/manual.exe");
    std::filesystem::create_directories(dir.file("lib"));
    // Where it runs and what it is called, for the test to read.
    write_text(installed, "#!/bin/sh\necho \"$(pwd) $0 $1\" > where\nexit 6\n", 0755);
    plat::LaunchResult r = plat::run_program(installed, {"BRISKO"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_code, 6);
    // The script writes to a relative name, so finding the file here already shows where it ran.
    // The line holds the working directory, the full path it was called by and its first argument.
    EXPECT_EQ(text_of(plat::program_file("where")), plat::places.dir + " " + installed + " BRISKO\n");
    // A bare name is the copy in the program directory, not one in the current directory.
    write_text(dir.file("manual.exe"), "#!/bin/sh\nexit 7\n", 0755);
    // The program directory has no copy yet, so the start fails with ENOENT; exit code 7 would
    // mean the one in the current directory had run.
    EXPECT_EQ(plat::run_program("manual.exe", {"BRISKO"}).error, ENOENT);
    write_text(plat::program_file("manual.exe"), "#!/bin/sh\nexit 8\n", 0755);
    // Both copies exist now, and 8 identifies the one in the program directory.
    EXPECT_EQ(plat::run_program("manual.exe", {"BRISKO"}).exit_code, 8);
}
