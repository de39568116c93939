// The source tree reads bottom up: a folder includes only folders on floors
// below it, or a folder on its own floor when the include line says why
// ("// sideways: ..."). tools/, bench/ and tests/ stand outside the house.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Floor of each folder of the program, bottom up.
const std::map<std::string, int> FLOORS = {
    {"platform", 0}, {"ui", 1},    {"chart", 2}, {"exercise", 3}, {"daily", 3}, {"review", 3}, {"graph", 3},
    {"report", 3},   {"goals", 3}, {"guide", 3}, {"activity", 3}, {"app", 4},   {"cli", 4},
};

// One quoted include: file is "folder/name", line counts from 1, and target holds the folder
// alone, without the header's name.
struct Include {
    std::string file;
    int line;
    std::string target;
    bool sideways_noted;
};

// Reads the .cpp and .h files lying directly in each folder of FLOORS; subfolders are not entered,
// and a missing folder makes directory_iterator throw.
std::vector<Include> includes_of_program() {
    std::vector<Include> found;
    // Group 1 is the first folder of the path, group 2 whatever follows the closing quote, where
    // the sideways note is looked for. Includes in angle brackets or without a folder do not
    // match.
    const std::regex include_line(R"re(^\s*#include\s+"([a-z_]+)/[^"]+"(.*)$)re");
    const fs::path root(FITLEDGER_SOURCE_DIR);
    for (const auto& [folder, floor] : FLOORS) {
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::string text;
            for (int n = 1; std::getline(in, text); ++n) {
                std::smatch m;
                if (!std::regex_match(text, m, include_line)) continue;
                found.push_back({folder + "/" + entry.path().filename().string(), n, m[1],
                                 m[2].str().find("// sideways: ") != std::string::npos});
            }
        }
    }
    return found;
}

// "chart/model.h" is cut to "chart" and gives 2. A folder absent from FLOORS would throw, but the
// scan takes its file names from there.
int floor_of(const std::string& file) { return FLOORS.at(file.substr(0, file.find('/'))); }

TEST(Layout, NoIncludeRunsUpAFloorAndEverySidewaysOneSaysWhy) {
    const std::vector<Include> all = includes_of_program();
    // Without a minimum, a scan that found nothing would pass every check below.
    ASSERT_GT(all.size(), 200u) << "the source tree was not found at " << FITLEDGER_SOURCE_DIR;
    for (const Include& inc : all) {
        const std::string where = inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target + "/";
        auto target = FLOORS.find(inc.target);
        // Stops the test, because target is dereferenced next; the later checks carry on and so
        // list each offending line.
        ASSERT_NE(target, FLOORS.end()) << where << ", which is not a folder of the program";
        const int from = floor_of(inc.file), to = target->second;
        EXPECT_LE(to, from) << where << ", a floor above it";
        const bool same_folder = inc.file.substr(0, inc.file.find('/')) == inc.target;
        // Both on floor 3, daily including goals needs the note; daily including its own headers
        // does not.
        if (to == from && !same_folder)
            EXPECT_TRUE(inc.sideways_noted) << where << " on its own floor without a '// sideways: why'";
    }
}
}  // namespace
