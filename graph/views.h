// The views of the Current Chart: the views menu, the 36-day sliding view as a
// character chart or a pixel chart, the graph help screen, and the weight range
// of a stretch of days.
#pragma once

namespace graph {
// Days across the sliding view.
constexpr int SLIDING_DAYS = 36;

// The lowest and highest non-zero weight found so far; a scan widens it.
struct WeightRange {
    int low_lb = 999, high_lb = 0;
    float low_kg = 999.0f, high_kg = 0.0f;
};

// Widens `range` by the weights of days first_day .. first_day + n (both
// included, days outside the chart year left out), in pounds or kilograms.
// True when the range is wide: 10 pounds or more, or more than 6.0 kilograms.
bool weight_range_scan(int n, int first_day, bool kilograms, WeightRange& range);
// The graphs' weight unit: kilograms under the Metric and Mixed graph measures.
bool graph_kilograms();

// A diamond of radius 2 (13 pixels) in the current drawing colour.
void plot_marker(int x, int y);

// The 36-day sliding view from `first_day` (1..331): the character chart on the
// text screen, or the pixel chart in the EGA mode. Returns when a key ends it.
void sliding_view(bool graphics, int first_day);
// Its first picture only, without waiting for a key (pictures saved to files);
// the pixel chart leaves the EGA mode on.
void draw_sliding_view(bool graphics, int first_day);

// The help screen of the 35-day graphs; waits for a key.
void graph_help();

// Chart menu item 3.
void views_menu();
}  // namespace graph
