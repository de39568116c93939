// Pixel chart costs: the bytes and the encoding time of one whole frame in each
// output form, and of a pan (Left or Right in the pixel chart: two weeks of
// layers erased and drawn again, then the frame encoded for the terminal).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "graph/views.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/pixel_output.h"
#include "tests/busy_chart.h"

namespace {
using testing_support::make_busy_chart;

// The frame a pixel chart shows, drawn once.
const gfx::Framebuffer& chart_frame() {
    static gfx::Framebuffer frame = [] {
        make_busy_chart();
        plat::default_headless().reset();
        plat::default_headless().script({key::ESC});
        gfx::reset();
        graph::sliding_view(true, 100);
        return gfx::headless_display().last;
    }();
    return frame;
}

void BM_KittyFullFrame(benchmark::State& state) {
    const gfx::Framebuffer& fb = chart_frame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string s = gfx::kitty_frame(fb, 1);
        bytes = s.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_KittyFullFrame)->Unit(benchmark::kMillisecond);

void BM_SixelFullFrame(benchmark::State& state) {
    const gfx::Framebuffer& fb = chart_frame();
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string s = gfx::sixel_frame(fb, w, h);
        bytes = s.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
// 1:1, and scaled to 80 x 25 cells of 10 x 20 pixels.
BENCHMARK(BM_SixelFullFrame)->Args({640, 350})->Args({800, 500})->Unit(benchmark::kMillisecond);

void BM_BrailleFrame(benchmark::State& state) {
    const gfx::Framebuffer& fb = chart_frame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string s = gfx::braille_frame(fb, plat::ColourDepth::Full256, true);
        bytes = s.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_BrailleFrame)->Unit(benchmark::kMillisecond);

// A display that encodes each frame as the terminal display would and keeps
// only its size.
struct EncodingDisplay : gfx::Display {
    gfx::DisplayKind kind;
    std::size_t bytes = 0;
    explicit EncodingDisplay(gfx::DisplayKind k) : kind(k) {}
    gfx::DisplayKind probe() override { return kind; }
    void show(const gfx::Framebuffer& fb) override {
        switch (kind) {
            case gfx::DisplayKind::Kitty: bytes = gfx::kitty_frame(fb, 1).size(); break;
            case gfx::DisplayKind::Sixel: bytes = gfx::sixel_frame(fb, 800, 500).size(); break;
            default: bytes = gfx::braille_frame(fb, plat::ColourDepth::Full256, true).size(); break;
        }
    }
};

// Per pan: the layers erased and redrawn, and the frame encoded.
void BM_Pan(benchmark::State& state) {
    make_busy_chart();
    EncodingDisplay display(static_cast<gfx::DisplayKind>(state.range(0)));
    constexpr int PANS = 40;
    double seconds = 0;
    long pans = 0;
    for (auto _ : state) {
        plat::default_headless().reset();
        gfx::reset();
        gfx::set_display(&display);
        for (int i = 0; i < PANS; ++i) plat::default_headless().add(i % 2 ? key::RIGHT : key::LEFT);
        plat::default_headless().add(key::ESC);
        const auto start = std::chrono::steady_clock::now();
        graph::sliding_view(true, 100);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        pans += PANS + 1;  // the first pass draws all layers too
    }
    gfx::set_display(nullptr);
    state.counters["ms_per_pan"] = seconds * 1000 / static_cast<double>(pans);
    state.counters["bytes_per_pan"] = static_cast<double>(display.bytes);
}
BENCHMARK(BM_Pan)
    ->Arg(static_cast<int>(gfx::DisplayKind::Kitty))
    ->Arg(static_cast<int>(gfx::DisplayKind::Sixel))
    ->Arg(static_cast<int>(gfx::DisplayKind::Braille))
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond);
}  // namespace
