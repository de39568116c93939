// A fuzz harness over the activity readers: the tests' FIT, TCX and GPX
// fixtures mutated at random (bits, bytes, cuts, copies, splices; FIT files
// given back valid CRCs half the time, so the mutations reach past them) and
// read, with every leg read turned into an entry. Run under the sanitizers, a
// fault shows as a crash or a report; the result must be a refusal or legs.
#pragma once
#include <cstdint>
#include <string>

namespace fit_fixtures {
struct FuzzReport {
    long runs = 0, fit_runs = 0, xml_runs = 0;
    long read = 0, refused = 0, legs = 0;
    long broken_promises = 0;  // results that are neither a refusal nor legs
    double seconds = 0;
    std::string first_broken;  // what the first such result was
    std::string summary() const;
};
// Mutates and reads for `seconds`, from `seed`.
FuzzReport fuzz_activity_readers(double seconds, std::uint32_t seed);
}  // namespace fit_fixtures
