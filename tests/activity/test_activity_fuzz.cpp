// The fuzz harness for a short while in every test run (longer: fitledger_fuzz
// SECONDS); under the ASan build a fault of the readers fails it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/activity_fuzz.h"

TEST(ActivityFuzz, MutatedWorkoutFilesAreReadOrRefusedNeverMore) {
    const char* asked = std::getenv("FITLEDGER_FUZZ_SECONDS");
    const double seconds = asked ? std::atof(asked) : 3;
    const fit_fixtures::FuzzReport r = fit_fixtures::fuzz_activity_readers(seconds, 20260701);
    std::printf("%s\n", r.summary().c_str());
    EXPECT_EQ(r.broken_promises, 0) << r.first_broken;
    EXPECT_GT(r.fit_runs, 100);
    EXPECT_GT(r.xml_runs, 100);
    EXPECT_GT(r.read, 0) << "no mutation was read: the harness reaches no further than the first checks";
    EXPECT_GT(r.refused, 0);
}
