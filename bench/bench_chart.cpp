// Loading and saving a full 366-day chart, and the pure encode/decode beneath.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "chart/files.h"
#include "chart/format.h"
#include "chart/model.h"

namespace {
// A full chart in memory, its file in a fresh temporary Data Directory.
struct FullChart {
    // Holds the saved chart file; removed with all its contents by the destructor.
    std::string dir;
    FullChart() {
        char tmpl[] = "/tmp/fitledger-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        // The chart lives in the program-wide chart::current, so only one FullChart may exist at a
        // time. The reset comes first because it would otherwise wipe the data path and days set
        // below.
        chart::reset_chart_state();
        chart::set_text(chart::settings.data_path, dir);
        // 1992 is a leap year, so day 366 exists in it.
        chart::setup_new_chart("Benchmark", 1992);
        chart::current.file_name = chart::chart_file_name(0);
        for (int d = 1; d <= chart::MAX_DAY; ++d) {
            auto e = std::make_unique<chart::DayEntry>();
            e->day = static_cast<std::int16_t>(d);
            // Weights cycle through 150 to 169 lb: day 1 has 151, day 19 has 169, day 20 is back
            // at 150.
            e->weight_lb = static_cast<std::uint16_t>(150 + d % 20);
            e->weight_kg = e->weight_lb * 0.4536f;
            chart::set_text(e->note, "A day of the benchmark chart");
            chart::write_exercise_entry(*e, 1, {3, 1800, 3.0f, 4.83f, 13.0f, 0});
            chart::current.days[static_cast<std::size_t>(d)] = std::move(e);
        }
        // Puts the chart on disk, so the loading benchmarks have a file to read.
        chart::save_chart(false);
    }
    ~FullChart() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        // Leaves no days, and no path to the removed directory, for the next benchmark.
        chart::reset_chart_state();
    }
};

void BM_SaveFullChart(benchmark::State& state) {
    FullChart c;
    // Each pass saves the same unchanged chart again; building it lies outside the timed loop.
    for (auto _ : state) chart::save_chart(false);
}
BENCHMARK(BM_SaveFullChart)->Unit(benchmark::kMicrosecond);

void BM_LoadFullChart(benchmark::State& state) {
    FullChart c;
    for (auto _ : state) chart::load_chart();
    // Counted from the days in memory after the last load, so a figure below 366 shows that
    // records were lost on the way.
    state.counters["records"] = chart::count_records(chart::current.days);
}
BENCHMARK(BM_LoadFullChart)->Unit(benchmark::kMicrosecond);

// Opening a chart as the program does: the header and goals first (for the goal
// display and the password), then the whole chart, from one read of its file.
void BM_OpenFullChart(benchmark::State& state) {
    FullChart c;
    for (auto _ : state) {
        chart::read_chart_head();
        chart::load_chart();
    }
    state.counters["records"] = chart::count_records(chart::current.days);
}
BENCHMARK(BM_OpenFullChart)->Unit(benchmark::kMicrosecond);

// Works from memory alone, with no file access in the loop. DoNotOptimize keeps the compiler from
// dropping the unused result.
void BM_EncodeFullChart(benchmark::State& state) {
    FullChart c;
    for (auto _ : state)
        benchmark::DoNotOptimize(chart::format::encode_chart(chart::current.header, chart::current.goals,
                                                             chart::current.strategies, chart::current.days));
}
BENCHMARK(BM_EncodeFullChart);

void BM_DecodeFullChart(benchmark::State& state) {
    FullChart c;
    // Encoded once before the loop, so only decoding is timed.
    auto bytes = chart::format::encode_chart(chart::current.header, chart::current.goals,
                                             chart::current.strategies, chart::current.days);
    // Declared outside the loop so that its storage can be kept from pass to pass. The header,
    // goals and strategies are decoded back into the chart they came from, while the days go here
    // and leave chart::current.days alone.
    std::vector<chart::DayEntry> records;
    for (auto _ : state) {
        chart::format::decode_chart(bytes, chart::current.header, chart::current.goals,
                                    chart::current.strategies, records);
        benchmark::DoNotOptimize(records.data());
    }
}
BENCHMARK(BM_DecodeFullChart);
}  // namespace
