// A chart of a whole busy year, for the pictures' tests and benchmarks: every day
// weighed, strategies and activity throughout, exercise on two days of three.
#pragma once

namespace testing_support {
// Makes it the Current Chart (1992, goal 160 pounds), its statistics computed.
void make_busy_chart();
}  // namespace testing_support
