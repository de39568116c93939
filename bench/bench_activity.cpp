// Importing workouts: 1,000 FIT files of one-hour runs (a record every second)
// into one chart, in a child process so that its peak memory is its own; and
// the same files read by the independent decoder (fit-file-parser on node),
// for comparison. Targets: the import under 2 s and 64 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/format.h"
#include "chart/model.h"
#include "cli/commands.h"
#include "tests/fit_fixtures.h"

namespace {
namespace fs = std::filesystem;
namespace fx = fit_fixtures;
// Times two readers of the same 1,000 generated run files, each in a forked child. The files and
// an empty chart are built once in a temporary directory that both benchmarks share. in_child
// gives back wall time, peak memory and exit code; the time becomes the iteration's manual time,
// and the highest peak is reported. The import starts from an emptied chart in each pass, and the
// chart is decoded afterwards to count the runs entered.
constexpr int FILES = 1000;

// A program directory with an empty 2026 chart, and the run files beside it.
struct Workouts {
    fs::path dir;
    std::vector<std::string> files;
    // Sum of the encoded file sizes, reported as MB_read.
    std::uint64_t bytes = 0;
    Workouts() {
        // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/fitledger-bench-activity-XXXXXX";
        dir = ::mkdtemp(tmpl);
        fs::create_directories(dir / "CHARTS");
        fs::create_directories(dir / "runs");
        chart::SystemSettings s;
        chart::set_text(s.data_path, (dir / "CHARTS").string());
        // Index 0 has to agree in three places: here, in the directory's titles and last_index,
        // and in the chart file's extension .000.
        s.current_chart = 0;
        fx::write_file((dir / "fitledgr.sys").string(), chart::format::encode_settings(s));
        chart::ChartDirectory d;
        chart::set_text(d.titles[0], "Runs 2026");
        d.last_index = 0;
        fx::write_file((dir / "CHARTS/FITLEDGR.DIR").string(), chart::format::encode_directory(d));
        empty_chart();
        for (int i = 0; i < FILES; ++i) {
            fx::Session run;  // three runs a day from 1 January
            // Runs start at 6:00, 11:00 and 16:00 UTC. Run 4 gives 4 % 3 = 1 and 4 / 3 = 1, so
            // 11:00 on 2 January; run 999 falls on 30 November. At three a day, more than 1,095
            // files would run past the chart's year.
            run.start_utc = fx::utc(2026, 1, 1, 6 + 5 * (i % 3), 0, 0) + 86400LL * (i / 3);
            run.timer_s = 3600;
            run.elapsed_s = 3600;
            // Runs of a day differ by more than 1 %: none is the duplicate of another.
            run.distance_m = 9000 + 300 * (i % 3) + i % 7;
            // One record a second over 3,600 seconds, counting both the first and the last second.
            run.records = 3601;
            const fx::Bytes b = fx::fit_activity({run});
            bytes += b.size();
            char name[32];
            std::snprintf(name, sizeof name, "run-%04d.fit", i);
            files.push_back((dir / "runs" / name).string());
            fx::write_file(files.back(), b);
        }
    }
    // Puts the chart back to no entries before each import pass. The .imported file beside it goes
    // too, so no pass starts with what an earlier one left there. Removing a file that does not
    // exist is no error here, as on the first call.
    void empty_chart() const {
        chart::ChartHeader h;
        h.year = 2026;
        chart::set_year_fields(h);
        chart::set_text(h.title, "Runs 2026");
        fx::write_file((dir / "CHARTS/FITLEDGR.000").string(), chart::format::encode_chart(h, {}, {}, {}));
        fs::remove(dir / "CHARTS/FITLEDGR.000.imported");
    }
    ~Workouts() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

const Workouts& workouts() {
    // Built on first use and destroyed when the benchmark program exits, so the directory outlives
    // both benchmarks.
    static const Workouts w;
    return w;
}

// Runs `child` in a new process with its output to /dev/null: wall seconds,
// peak resident memory in bytes and exit code.
struct Child {
    double seconds;
    long peak_bytes;
    // -1 when the child did not exit by itself, for example when a signal killed it.
    int code;
};
template <typename F>
Child in_child(F child) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    // The child must leave through _exit: a normal exit would run the destructor of the static
    // Workouts and delete the directory the parent still uses.
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::_exit(child());
    }
    int status = 0;
    // wait4 reports the usage of this one child. getrusage with RUSAGE_CHILDREN would give the
    // largest of all children waited for so far.
    rusage use{};
    ::wait4(pid, &status, 0, &use);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux gives ru_maxrss in KiB: 65,536 becomes 67,108,864 bytes, shown as 64 by the peak_MB
    // counter.
    return {s, use.ru_maxrss * 1024L, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

void BM_ImportThousandHourLongRuns(benchmark::State& state) {
    const Workouts& w = workouts();
    long peak = 0;
    for (auto _ : state) {
        w.empty_chart();
        const Child c = in_child([&] {
            // The directory is changed in the child only, so the parent's working directory stays
            // as it was.
            if (::chdir(w.dir.c_str()) != 0) return 3;
            return cli::run_command_line({"import-activity", "--tz", "UTC", (w.dir / "runs").string()});
        });
        if (c.code != 0) state.SkipWithError("the import failed");
        std::vector<chart::DayEntry> days;
        chart::ChartHeader h;
        chart::GoalTexts g;
        chart::StrategyLines l{};
        chart::format::decode_chart(fx::read_file((w.dir / "CHARTS/FITLEDGR.000").string()), h, g, l, days);
        // A non-zero code marks a used exercise slot, three to a day. 1,000 runs fill 333 days and
        // one slot of the next.
        int entries = 0;
        for (const chart::DayEntry& d : days)
            entries += (d.ex1_code != 0) + (d.ex2_code != 0) + (d.ex3_code != 0);
        if (entries != FILES) state.SkipWithError("not every run was entered");
        // Only the child's time counts; emptying the chart before and decoding it after stay out
        // of the figure.
        state.SetIterationTime(c.seconds);
        peak = std::max(peak, c.peak_bytes);
    }
    state.counters["files"] = FILES;
    state.counters["MB_read"] = static_cast<double>(w.bytes) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
}
BENCHMARK(BM_ImportThousandHourLongRuns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IndependentDecoderReadsTheSameFiles(benchmark::State& state) {
    const Workouts& w = workouts();
    const std::string npm = FITLEDGER_NPM_DIR;
    // Without node or the package the case is marked as skipped with a message, before any child
    // is started.
    if (!fs::exists(npm + "/node_modules/fit-file-parser/package.json") ||
        std::system("node --version >/dev/null 2>&1")) {
        state.SkipWithError("node or fit-file-parser missing (tools/deps.sh test BUILD_DIR installs it)");
        return;
    }
    const std::string script = std::string(FITLEDGER_SOURCE_DIR) + "/tests/activity/fit_totals.mjs";
    long peak = 0;
    for (auto _ : state) {
        const Child c = in_child([&] {
            std::vector<std::string> args = {"node", script, npm};
            args.insert(args.end(), w.files.begin(), w.files.end());
            std::vector<char*> argv;
            // The pointers are taken only once args is complete, since a growing vector would move
            // its strings. The closing null is required by execvp.
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp("node", argv.data());
            // Reached only when execvp fails; 127 is the shell's code for a command not found.
            return 127;
        });
        if (c.code != 0) state.SkipWithError("node failed");
        state.SetIterationTime(c.seconds);
        peak = std::max(peak, c.peak_bytes);
    }
    state.counters["files"] = FILES;
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
}
BENCHMARK(BM_IndependentDecoderReadsTheSameFiles)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
}  // namespace
