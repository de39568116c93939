// The manual texts read back: the options each page lists (what the command
// line accepts), and fitledger(1) made from them, which groff reads without a
// warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "cli/manual.h"
#include "tests/harness.h"

namespace {
std::set<std::string> names_of(const std::vector<cli::Option>& options) {
    std::set<std::string> out;
    for (const cli::Option& o : options) out.insert(o.names.begin(), o.names.end());
    return out;
}
}  // namespace

TEST(Manual, EveryOptionOfASynopsisIsListedOnItsPage) {
    for (const cli::SubCommand& c : cli::sub_commands()) {
        SCOPED_TRACE(c.name);
        const std::set<std::string> listed = names_of(cli::command_options(c));
        // A value of more than one word is the option's text read as its value:
        // the text wants two blanks before it.
        for (const cli::Option& o : cli::command_options(c))
            EXPECT_EQ(o.value.find(' '), std::string::npos) << o.names[0] << " takes \"" << o.value << "\"";
        std::istringstream usage(c.usage);
        for (std::string word; usage >> word;) {
            while (!word.empty() && (word[0] == '[' || word.back() == ']'))
                word = word[0] == '[' ? word.substr(1) : word.substr(0, word.size() - 1);
            if (word.size() > 1 && word[0] == '-') {
                EXPECT_TRUE(listed.count(word)) << word << " is not listed";
            }
        }
    }
    const auto plot = std::find_if(cli::sub_commands().begin(), cli::sub_commands().end(),
                                   [](const cli::SubCommand& c) { return std::string(c.name) == "plot"; });
    ASSERT_NE(plot, cli::sub_commands().end());
    const std::vector<cli::Option> options = cli::command_options(*plot);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].names, (std::vector<std::string>{"-o", "--output"}));
    EXPECT_EQ(options[0].value, "FILE");
    EXPECT_EQ(options[1].names, std::vector<std::string>{"--first-day"});
    EXPECT_EQ(options[1].value, "DAY");
    EXPECT_EQ(cli::command_arguments(*plot), (std::vector<std::string>{"VIEW", "CHART"}));
    // The program's own, which the command line takes before a command.
    EXPECT_EQ(names_of(cli::program_options()),
              (std::set<std::string>{"--dir", "-h", "--help", "-V", "--version"}));
}

TEST(Manual, ThePageHoldsEveryCommandAndOptionAndGroffReadsItCleanly) {
    const std::string page = cli::manual_page();
    EXPECT_TRUE(page.find(".TH FITLEDGER 1 \"\" \"FitLedger 1.00\" \"User Commands\"\n") !=
                std::string::npos);
    EXPECT_NE(page.find(".SH NAME\n.PP\nfitledger \\- a personal aerobic-exercise log book\n"),
              std::string::npos)
        << page.substr(0, 300);
    for (const cli::SubCommand& c : cli::sub_commands()) {
        std::string heading = std::string(".SH \"FITLEDGER ") + c.name + "\"\n";
        for (char& ch : heading) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_NE(page.find(heading), std::string::npos) << c.name;
        for (const cli::Option& o : cli::command_options(c)) {
            std::string tag = "\\fB";
            for (char ch : o.names[0]) tag += ch == '-' ? "\\-" : std::string(1, ch);
            EXPECT_NE(page.find(".TP\n" + tag + "\\fR"), std::string::npos) << tag;
        }
    }
    // Only the requests the writer means start a line; text that could be taken
    // for one is escaped.
    std::istringstream lines(page);
    const std::set<std::string> requests = {".TH", ".SH", ".SS", ".PP", ".TP", ".nf", ".fi", ".nh", ".\\\""};
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
            EXPECT_TRUE(requests.count(line.substr(0, line.find(' ')))) << line;
        }

    testing_support::TempDir dir;
    std::ofstream(dir.file("fitledger.1")) << page;
    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "groff is not installed";
    const std::string command =
        "groff -man -ww -z " + dir.file("fitledger.1") + " >" + dir.file("warnings") + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream warnings(dir.file("warnings"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(warnings), {}), "");
}
