// fitledger summary over a Data Directory of 20 charts of 366 full days (and
// of one such chart): the whole command as a user runs it, a process of the
// fitledger built beside this benchmark, with its wall time and peak memory
// (ru_maxrss), and the command alone inside this process.
//
//   fitledger_bench --benchmark_filter=Summary
// Targets for --by week on 20 charts: under 30 ms and under 16 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/calendar.h"
#include "chart/format.h"
#include "chart/model.h"
#include "chart/personal.h"
#include "cli/commands.h"
#include "platform/dos.h"

namespace {
namespace fs = std::filesystem;

// A program directory with fitledgr.sys and CHARTS of `count` leap-year charts
// (1948, 1952, ...), every day with a weight, an activity, a full note, marks
// and three exercise entries.
struct ProgramDirectory {
    std::string dir;
    explicit ProgramDirectory(int count) {
        char tmpl[] = "/tmp/fitledger-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        const std::string charts = dir + "/CHARTS";
        plat::make_directory(charts);
        chart::ChartDirectory directory;
        for (int n = 0; n < count; ++n) {
            const int year = 1948 + 4 * n;
            chart::ChartHeader h;
            h.year = static_cast<std::int16_t>(year);
            chart::set_year_fields(h);
            chart::set_text(h.title, "Year " + std::to_string(year));
            h.goal_lb = 160;
            h.goal_kg = 72.58f;
            chart::store_personal_option(h, "Kayaking", "Kayak", "Strokes");
            chart::DayTable days;
            for (int d = 1; d <= chart::MAX_DAY; ++d) {
                auto e = std::make_unique<chart::DayEntry>();
                e->day = static_cast<std::int16_t>(d);
                chart::day_to_date(d, year, e->month, e->mday);
                e->weight_lb = static_cast<std::uint16_t>(150 + d % 30);
                e->weight_kg = static_cast<float>(e->weight_lb * chart::KG_PER_LB);
                e->activity = static_cast<std::int16_t>(1 + d % 5);
                chart::set_text(e->note, "A full day of the benchmark's charts...");
                e->strategies = static_cast<std::uint32_t>(d % 256);
                chart::write_exercise_entry(*e, 1, {3, 1800, 3.0f, 4.83f, 13.0f, 0});
                chart::write_exercise_entry(*e, 2, {4, 900, 800, 731.5f, 5.4f, 0});
                chart::write_exercise_entry(*e, 3, {44, 1200, 40, 0, 2.5f, 0});
                days[static_cast<std::size_t>(d)] = std::move(e);
            }
            char name[32];
            std::snprintf(name, sizeof name, "/FITLEDGR.%03d", n);
            plat::write_file_atomic(charts + name, chart::format::encode_chart(h, chart::GoalTexts{},
                                                                               chart::StrategyLines{}, days));
            chart::set_text(directory.titles[static_cast<std::size_t>(n)], "Year " + std::to_string(year));
            directory.last_index = static_cast<std::int16_t>(n);
        }
        plat::write_file_atomic(charts + "/FITLEDGR.DIR", chart::format::encode_directory(directory));
        chart::SystemSettings s;
        s.current_chart = 0;
        chart::set_text(s.data_path, charts);
        plat::write_file_atomic(dir + "/fitledgr.sys", chart::format::encode_settings(s));
    }
    ~ProgramDirectory() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The fitledger of this build: beside this benchmark.
std::string fitledger_binary() {
    std::error_code ec;
    return (fs::read_symlink("/proc/self/exe", ec).parent_path() / "fitledger").string();
}

// One run of `fitledger --dir DIR summary ARGS` in `dir`, standard output to /dev/null;
// its wall time in seconds and peak resident memory in bytes; false when it failed.
bool run_summary(const std::string& dir, const std::vector<std::string>& args, double& seconds,
                 double& peak) {
    const std::string binary = fitledger_binary();
    std::vector<std::string> words = {binary, "--dir", dir, "summary"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, 1) < 0 || chdir(dir.c_str()) != 0) _exit(127);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0) return false;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = static_cast<double>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void summary_process(benchmark::State& state, int charts, std::vector<std::string> args) {
    ProgramDirectory p(charts);
    double peak = 0;
    for (auto _ : state) {
        double seconds = 0, rss = 0;
        if (!run_summary(p.dir, args, seconds, rss)) {
            state.SkipWithError(("fitledger summary failed: is " + fitledger_binary() + " built?").c_str());
            return;
        }
        state.SetIterationTime(seconds);
        peak = std::max(peak, rss);
    }
    state.counters["peak_MB"] = peak / (1024 * 1024);
    state.counters["charts"] = charts;
}

void BM_SummaryProcess_Week_20Charts(benchmark::State& s) {
    summary_process(s, 20, {"--by", "week", "--format", "table"});
}
void BM_SummaryProcess_Week_1Chart(benchmark::State& s) {
    summary_process(s, 1, {"--by", "week", "--format", "table"});
}
void BM_SummaryProcess_WeekJson_20Charts(benchmark::State& s) {
    summary_process(s, 20, {"--by", "week", "--format", "json"});
}
void BM_SummaryProcess_WeekCsv_20Charts(benchmark::State& s) {
    summary_process(s, 20, {"--by", "week", "--format", "csv"});
}
BENCHMARK(BM_SummaryProcess_Week_20Charts)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryProcess_Week_1Chart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryProcess_WeekJson_20Charts)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryProcess_WeekCsv_20Charts)->UseManualTime()->Unit(benchmark::kMillisecond);

// The command alone, in this process: reading the charts, adding up, writing.
void summary_in_process(benchmark::State& state, int charts) {
    ProgramDirectory p(charts);
    const fs::path before = fs::current_path();
    fs::current_path(p.dir);
    std::fflush(stdout);
    const int saved = dup(1), null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    int code = 0;
    for (auto _ : state) code |= cli::run_command_line({"summary", "--by", "week", "--format", "table"});
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(null);
    fs::current_path(before);
    chart::reset_chart_state();
    if (code != 0) state.SkipWithError("fitledger summary failed");
    state.counters["charts"] = charts;
}
void BM_SummaryInProcess_Week_20Charts(benchmark::State& s) { summary_in_process(s, 20); }
void BM_SummaryInProcess_Week_1Chart(benchmark::State& s) { summary_in_process(s, 1); }
BENCHMARK(BM_SummaryInProcess_Week_20Charts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryInProcess_Week_1Chart)->Unit(benchmark::kMillisecond);
}  // namespace
