// Peak memory of `fitledger import` on inputs no year of rows can be: endless
// zeros (/dev/zero) and a file of a million rows. Each import runs in a child
// process whose largest resident size (getrusage) is reported beside the
// 64 MB target, with what the child had from the benchmark program at its start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/commands.h"
#include "cli/csv.h"

namespace {
constexpr double TARGET_MB = 64;

// The import of `path` in a child: its exit code, and its peak resident size.
void import_in_child(benchmark::State& state, const std::string& path) {
    long peak_kb = 0, start_kb = 0;
    int code = -1;
    for (auto _ : state) {
        std::fflush(nullptr);
        struct rusage self {};
        ::getrusage(RUSAGE_SELF, &self);
        start_kb = self.ru_maxrss;
        pid_t pid = ::fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::_exit(cli::run_command_line({"import", path}));
        }
        int status = 0;
        struct rusage child {};
        ::wait4(pid, &status, 0, &child);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        peak_kb = child.ru_maxrss;
    }
    state.counters["exit_code"] = code;
    state.counters["peak_MB"] = peak_kb / 1024.0;
    state.counters["at_start_MB"] = start_kb / 1024.0;
    state.counters["target_MB"] = TARGET_MB;
    if (peak_kb / 1024.0 >= TARGET_MB) state.SkipWithError("peak memory at or above the 64 MB target");
}

void BM_ImportPeakMemoryDevZero(benchmark::State& state) { import_in_child(state, "/dev/zero"); }
BENCHMARK(BM_ImportPeakMemoryDevZero)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportPeakMemoryMillionRows(benchmark::State& state) {
    char tmpl[] = "/tmp/fitledger-bench-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl), path = dir + "/million.csv";
    {
        std::ofstream out(path, std::ios::binary);
        std::string head;
        for (const std::string& c : cli::csv::column_names()) head += (head.empty() ? "" : ",") + c;
        out << head << "\r\n";
        std::string row = "1992-13-01" + std::string(cli::csv::column_names().size() - 1, ',') + "\r\n";
        for (int i = 0; i < 1000000; ++i) out << row;
    }
    import_in_child(state, path);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImportPeakMemoryMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
