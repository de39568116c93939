// The busy year's chart, and the sample chart from the build.
#include "tests/busy_chart.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "chart/calendar.h"
#include "chart/model.h"

namespace testing_support {

// Each field is worked out from the day number by plain arithmetic, so repeated calls build the
// same chart.
void make_busy_chart() {
    chart::reset_chart_state();
    chart::current.header.year = 1992;
    chart::set_year_fields(chart::current.header);
    chart::current.header.goal_lb = 160;
    for (int d = 1; d <= 366; ++d) {
        auto e = std::make_unique<chart::DayEntry>();
        e->day = static_cast<std::int16_t>(d);
        chart::day_to_date(d, 1992, e->month, e->mday);
        // Falls about a pound every 20 days with a five-day ripple: day 1 gives 180 - 0 + 1 = 181,
        // day 366 gives 180 - 18 + 1 = 163.
        e->weight_lb = static_cast<std::uint16_t>(180 - d / 20 + d % 5);
        e->weight_kg = e->weight_lb / 2.2f;
        e->strategies = static_cast<std::uint32_t>(d * 37 % 256);
        e->activity = static_cast<std::int16_t>(1 + d % 5);
        // Days divisible by three keep the exercise values of a fresh DayEntry.
        if (d % 3) {
            e->ex1_code = 1;
            e->ex1_dist = static_cast<float>(1 + d % 6);
            e->ex1_time = static_cast<std::uint16_t>(600 + 60 * (d % 40));
            e->ex1_points = static_cast<float>(d % 12);
        }
        chart::current.days[static_cast<std::size_t>(d)] = std::move(e);
    }
    // Must come after the loop, since the statistics are taken from the days hung there.
    chart::compute_chart_stats();
}

bool copy_sample_chart() {
    std::error_code error;
    return std::filesystem::copy_file(std::string(FITLEDGER_BUILD_DIR) + "/progfiles/sample.cht",
                                      "sample.cht", std::filesystem::copy_options::overwrite_existing, error);
}
}  // namespace testing_support
