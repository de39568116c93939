// The two year views: the weekly summary on the text screen (one column a
// week) and the big picture in the pixel mode (one pixel column a day). Both
// plot the year's weights against a scale from the highest weight down to the
// goal and mark the days of aerobic exercise.
#pragma once
#include <string>

#include "chart/model.h"
#include "platform/graphics.h"

namespace graph {

// The weight scale of a year: `step` pounds per text row, from `top_lb` (the
// year's highest weight) down to the goal.
struct YearScale {
    int top_lb = 0;  // weight of label row 1
    int low_lb = 0;  // the year's lowest weight
    int goal_lb = 0;
    int step = 1;
    int label_rows = 0;  // rows 1..label_rows carry a label
    bool metric = false;

    // Text row of the month letters.
    int month_row() const { return label_rows + 2; }
    // Label of row r (1-based): "%3d" pounds, or "%4.1f" kilograms under Metric.
    std::string label(int row) const;
    // Text row of a weight in the weekly summary: (top - w) / step + 1.
    int weight_row(int lb) const { return (top_lb - lb) / step + 1; }
    // Text row of the exercise marks in the weekly summary: one below the
    // year's lowest weight.
    int exercise_row() const { return (top_lb - low_lb) / step + 2; }
    // Pixel y of a weight in the big picture, the middle of its text row.
    int pixel_y(int lb) const { return (top_lb - lb) * gfx::CELL_H / step + gfx::CELL_H / 2; }
};

// Smallest whole step of 1 or more for which 20 steps reach from max down to goal.
int year_step(int max_lb, int goal_lb);

// The scale of the Current Chart from its header (max_lb, min_lb as last
// computed, goal_lb) and the graph_measures option. A year without weights is
// scaled on its goal alone, so its exercise days still show below that row.
YearScale year_scale(const chart::ChartHeader& h, int graph_measures);

// Column of day d (1..366) in the weekly summary: one column a week from 20.
constexpr int FIRST_WEEK_COL = 20;
constexpr int week_column(int day) { return FIRST_WEEK_COL + (day - 1) / 7; }

// The weekly summary drawn into the text screen (rows 1..25, columns 1..80
// counted from 1), from the Current Chart and the settings.
void draw_weekly_summary();
// Views menu item: draws, hides the cursor and waits for any key.
void weekly_summary();

// The big picture drawn into the framebuffer; the pixel mode is left on.
void draw_big_picture();
// Views menu item: switches to the pixel mode, draws, waits for any key and
// goes back to the mode in use before.
void big_picture();
}  // namespace graph
