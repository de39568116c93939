// fitledger_fuzz [SECONDS] [SEED]: the activity readers' fuzz harness for as
// long as asked (default 60 s); build it with -DFITLEDGER_SANITIZE=ON to run it
// under the sanitizers. Exits 1 when a result broke the readers' promise.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "tests/activity_fuzz.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    const auto seed =
        static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : std::time(nullptr));
    const fit_fixtures::FuzzReport r = fit_fixtures::fuzz_activity_readers(seconds, seed);
    std::printf("seed %u: %s\n", seed, r.summary().c_str());
    if (r.broken_promises)
        std::printf("%ld broken results, the first: %s\n", r.broken_promises, r.first_broken.c_str());
    return r.broken_promises ? 1 : 0;
}
