// Shared test fixtures: a fresh program state on the headless backend, and a
// temporary current directory for runs that read and write files.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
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
