// Our FIT decoder against an independent one: fit-file-parser from the npm
// registry (tools/deps.sh test installs it into the build folder) reads every
// FIT fixture to the same sessions, starts, timer times, distances and lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "activity/activity.h"
#include "tests/fit_fixtures.h"

namespace fx = fit_fixtures;
namespace fs = std::filesystem;

namespace {
// The protocol's names of the sports the fixtures use.
const std::map<int, std::string> SPORT_NAMES = {{1, "running"},  {2, "cycling"}, {3, "transition"},
                                                {5, "swimming"}, {8, "tennis"},  {17, "hiking"}};

// Returns pairs of file name and bytes. The name becomes the file written to the temporary folder
// and later the key that matches the other decoder's rows to ours, so every name must be unique.
// Most sessions are copies of `run` with a few fields changed; compressed, big-endian, developer
// and header-crc-0 encode the very same `run` in other byte layouts, so their totals must not
// differ.
std::vector<std::pair<std::string, fx::Bytes>> fixtures() {
    fx::Session run;
    run.start_utc = fx::utc(2026, 6, 30, 22, 30, 0);
    run.timer_s = 2470.5;
    run.elapsed_s = 2500;
    run.distance_m = 8080.37;
    run.records = 120;
    fx::Session treadmill = run, graded = run, yards = run, metres = run, ride = run, second = run;
    treadmill.sub_sport = 1;
    graded.sub_sport = 1;
    graded.avg_grade = 2.5;
    yards.sport = metres.sport = 5;
    yards.sub_sport = metres.sub_sport = 17;
    yards.pool_length_m = 22.86;
    yards.pool_unit = 1;
    yards.active_lengths = 40;
    metres.pool_length_m = 25;
    metres.active_lengths = 44;
    metres.length_messages = 44;
    ride.sport = 2;
    ride.sub_sport = 6;
    // With no distance in the session, a decoder that reports none is compared as -1 in the test
    // below, so "none" must match "none".
    ride.distance_m.reset();
    second.start_utc += 86400;
    std::vector<fx::Session> multisport;
    std::int64_t at = run.start_utc;
    // Starts lie 2600 s apart while a leg lasts 2500 s, so legs never overlap: +0, +2600, +5200,
    // +7800, +10400. Sport 3 comes twice, so legs can only be matched by position.
    for (int sport : {5, 3, 2, 3, 1}) {
        fx::Session leg = run;
        leg.sport = sport;
        leg.sub_sport = 0;
        leg.start_utc = at;
        at += 2600;
        multisport.push_back(leg);
    }
    // Two complete FIT files end to end, the second with a 12-byte header and a start one day
    // later. A decoder that stops after the first file yields one session too few.
    fx::Bytes chained = fx::fit_activity({run});
    const fx::Bytes other = fx::fit_activity({second}, {.header_size = 12});
    chained.insert(chained.end(), other.begin(), other.end());
    return {
        {"run-offset.fit", fx::fit_activity({run}, {.local_offset = 7200})},
        {"treadmill.fit", fx::fit_activity({treadmill})},
        {"treadmill-grade.fit", fx::fit_activity({graded})},
        {"swim-yards.fit", fx::fit_activity({yards})},
        {"swim-metres.fit", fx::fit_activity({metres})},
        {"multisport.fit", fx::fit_activity(multisport)},
        {"indoor-ride.fit", fx::fit_activity({ride})},
        {"compressed.fit", fx::fit_activity({run}, {.compressed_records = true})},
        {"big-endian.fit", fx::fit_activity({run}, {.big_endian = true})},
        {"developer.fit", fx::fit_activity({run}, {.developer_fields = true})},
        {"header-crc-0.fit", fx::fit_activity({run}, {.header_crc = false})},
        {"chained.fit", chained},
    };
}

// Gives what the shell command wrote to standard output, or an empty string if it could not be
// started. The exit status is dropped, so callers judge by the text alone.
std::string run_node(const std::string& command) {
    std::string out;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
    return out;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }
}  // namespace

TEST(FitCrossCheck, AnIndependentDecoderReadsEveryFixtureToTheSameTotals) {
    const std::string npm_dir = FITLEDGER_NPM_DIR;
    // `node --version` prints something like v20.1.0, so the text must have its "v" at position 0;
    // no output gives npos and the test is skipped.
    if (run_node("node --version 2>/dev/null").rfind("v", 0) != 0)
        GTEST_SKIP() << "node is not installed: the cross-check with fit-file-parser cannot run";
    if (!fs::exists(npm_dir + "/node_modules/fit-file-parser/package.json"))
        GTEST_SKIP() << "fit-file-parser is not installed in " << npm_dir
                     << ": tools/deps.sh test BUILD_DIR installs it (with npm)";
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("fitledger-cross-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string command = "node " +
                          quoted(std::string(FITLEDGER_SOURCE_DIR) + "/tests/activity/fit_totals.mjs") + " " +
                          quoted(npm_dir);
    const auto all = fixtures();
    for (const auto& [name, bytes] : all) {
        ASSERT_TRUE(fx::write_file((dir / name).string(), bytes));
        command += " " + quoted((dir / name).string());
    }
    // Error output is merged in so that a failure of the script turns up as a line with too few
    // cells, which the check below prints.
    std::istringstream lines(run_node(command + " 2>&1"));
    std::map<std::string, std::vector<std::vector<std::string>>> theirs;
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream cut(line);
        for (std::string c; std::getline(cut, c, '\t');) cells.push_back(c);
        // Three cells are the least that the row count message further down reads, as it shows
        // cells 1 and 2.
        ASSERT_GE(cells.size(), 3u) << line;
        theirs[fs::path(cells[0]).filename().string()].push_back(cells);
    }
    for (const auto& [name, bytes] : all) {
        activity::Source s = activity::memory_source(bytes);
        const activity::ReadResult ours = activity::read_activity(s);
        ASSERT_EQ(ours.error, "") << name;
        // A file without any row gets an empty list here, so the count comparison fails and its
        // message must not touch rows[0].
        const auto& rows = theirs[name];
        ASSERT_EQ(rows.size(), ours.legs.size())
            << name << (rows.empty() ? "" : ": " + rows[0][1] + " " + rows[0][2]);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& r = rows[i];
            const activity::Leg& l = ours.legs[i];
            // Stops a short row before cells 3 to 6 are converted to numbers.
            ASSERT_EQ(r.size(), 7u) << name << ": " << r[1];
            // at() throws for a sport missing from the table, so a fixture with a new sport needs
            // its name added there.
            EXPECT_EQ(r[2], SPORT_NAMES.at(l.sport)) << name << " session " << i;
            EXPECT_EQ(std::stoll(r[3]), l.start_utc) << name << " session " << i;
            EXPECT_NEAR(std::stod(r[4]), l.timer_seconds, 0.001) << name << " session " << i;
            const double distance = r[5] == "-" ? -1 : std::stod(r[5]);
            EXPECT_NEAR(distance, l.distance_m.value_or(-1), 0.01) << name << " session " << i;
            const int lengths = r[6] == "-" ? -1 : std::stoi(r[6]);
            // Lengths are compared only for legs with a pool length; for others the other
            // decoder's count is ignored.
            if (l.pool_length_m > 0) {
                EXPECT_EQ(lengths, l.active_lengths.value_or(-1)) << name << " session " << i;
            }
        }
    }
    // Reached only when no ASSERT has failed, since those return at once and leave the fixtures in
    // the folder.
    fs::remove_all(dir);
}
