// `fitledger plot` pictures of the sample chart: the PNG file's size beside what
// `optipng -o2` makes of it (when optipng is installed; without it the figure
// stands alone), and the time to encode one picture.
//
//   fitledger_bench --benchmark_filter=Plot
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/model.h"
#include "cli/plot.h"
#include "graph/picture.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "tests/busy_chart.h"

extern char** environ;

namespace {
// Runs `optipng -o2` on `file` (no shell); false when it is not installed or fails.
bool optipng(const std::string& file) {
    std::string o2 = "-o2", quiet = "-quiet";
    std::vector<char*> argv = {const_cast<char*>("optipng"), o2.data(), quiet.data(),
                               const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "optipng", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_PlotPng(benchmark::State& state, const char* view) {
    const std::filesystem::path old_cwd = std::filesystem::current_path();
    char tmpl[] = "/tmp/fitledger-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    std::filesystem::current_path(tmpl);
    plat::set_test_clock(plat::Date{1992, 12, 19}, 9 * 3600);
    if (!testing_support::copy_sample_chart()) {
        state.SkipWithError("no sample.cht: build the program files first");
        std::filesystem::current_path(old_cwd);
        return;
    }
    chart::reset_chart_state();
    gfx::reset();
    if (cli::plot_command({view, "sample.cht", "-o", "plot.png"}) != 0) {
        state.SkipWithError("fitledger plot failed");
        std::filesystem::current_path(old_cwd);
        return;
    }
    const auto bytes = static_cast<double>(std::filesystem::file_size("plot.png"));
    // The framebuffer still holds the picture: encode it again and again.
    const plat::IndexedImage image = graph::framebuffer_image();
    std::string message;
    for (auto _ : state) benchmark::DoNotOptimize(plat::encode_png(image, 1, message));
    state.counters["bytes"] = bytes;
    std::filesystem::copy_file("plot.png", "o2.png");
    if (optipng("o2.png")) {
        const auto o2 = static_cast<double>(std::filesystem::file_size("o2.png"));
        state.counters["optipng_o2"] = o2;
        state.counters["x_optipng"] = bytes / o2;
        state.counters["target_x_optipng"] = 1.05;
    } else {
        state.SetLabel("optipng not installed: no figure to compare with");
    }
    state.counters["target_ms"] = 20;
    gfx::reset();
    chart::reset_chart_state();
    std::filesystem::current_path(old_cwd);
    std::filesystem::remove_all(tmpl);
}
BENCHMARK_CAPTURE(BM_PlotPng, big_picture, "big-picture")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotPng, detailed, "detailed")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlotPng, weekly, "weekly")->Unit(benchmark::kMillisecond);
}  // namespace
