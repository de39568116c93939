// Charts for the pictures' tests and benchmarks: a whole busy year (every day
// weighed, strategies and activity throughout, exercise on two days of three), and
// the build's sample chart.
#pragma once

namespace testing_support {
// Makes it the Current Chart (1992, goal 160 pounds), its statistics computed.
void make_busy_chart();
// Copies the build's sample.cht into the current directory; false when it is not there.
bool copy_sample_chart();
}  // namespace testing_support
