// The fuzz harness over the activity readers (see activity_fuzz.h).
#include "tests/activity_fuzz.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "activity/activity.h"
#include "activity/entry.h"
#include "tests/fit_fixtures.h"

namespace fit_fixtures {
namespace {

// The starting inputs. Each turns on different features (byte order, compressed records, developer
// fields, header size, several sessions, TCX, GPX), so a few random changes start from bytes that
// already use them.
std::vector<Bytes> corpus() {
    Session run;
    run.start_utc = utc(2026, 6, 30, 22, 30, 0);
    run.timer_s = 2470;
    run.elapsed_s = 2500;
    run.distance_m = 8080;
    run.records = 40;
    Session swim = run;
    swim.sport = 5;
    swim.sub_sport = 17;
    swim.pool_length_m = 22.86;
    swim.pool_unit = 1;
    swim.length_messages = 12;
    swim.idle_lengths = 2;
    Session tread = run;
    tread.sub_sport = 1;
    tread.avg_grade = 2.5;
    Session ride = run;
    ride.sport = 2;
    // The last FIT input holds swim, ride, run in that order, so its starts go +0, +2600, +0 s:
    // not in order of time, and two the same.
    ride.start_utc += 2600;
    std::vector<Bytes> c = {
        fit_activity({run}, {.local_offset = 7200}),
        fit_activity({run}, {.big_endian = true, .compressed_records = true}),
        fit_activity({run}, {.developer_fields = true, .totals_in_session = false}),
        fit_activity({swim}, {.header_size = 12}),
        fit_activity({tread}, {.header_crc = false}),
        fit_activity({swim, ride, run}),
    };
    auto text = [&](const std::string& t) { c.emplace_back(t.begin(), t.end()); };
    // The second lap's offset puts it before the first: 06:20+02:00 is 04:20Z, against 06:00Z.
    text(tcx_activity("Running", "2026-07-01T06:00:00Z",
                      {{"2026-07-01T06:00:00Z", 1200, 4000}, {"2026-07-01T06:20:00+02:00", 1270, 4080}}));
    text(tcx_activity("Biking", "2026-07-01T06:00:00Z", {{"2026-07-01T06:00:00Z", 1200, 9000}}, false, "x"));
    text(gpx_track("1.1", "running",
                   {{{45.0, 6.0, "2026-07-01T06:00:00Z"}, {45.01, 6.0, "2026-07-01T06:05:00Z"}},
                    {{45.01, 6.0, "2026-07-01T06:15:00.5Z"}, {45.02, 6.01, "2026-07-01T06:20:00+01:00"}}}));
    text(gpx_track("1.0", "9", {{{45.0, 6.0, "2026-07-01T06:00:00Z"}, {45.01, 6.0, ""}}}));
    return c;
}

// Looks only at the signature in bytes 8 to 11. A FIT input whose signature was mutated is
// therefore counted among the XML runs.
bool is_fit(const Bytes& b) {
    return b.size() >= 12 && b[8] == '.' && b[9] == 'F' && b[10] == 'I' && b[11] == 'T';
}

// The CRCs of the first FIT file in `b` made right again, as a writer that
// wrote these bytes on purpose would have them.
void fix_crcs(Bytes& b) {
    if (b.size() < 14 || (b[0] != 12 && b[0] != 14)) return;
    const std::size_t header = b[0];
    // A 12-byte header has no CRC of its own. This one must be set before the file CRC, which
    // covers the header bytes too.
    if (header == 14) {
        const std::uint16_t h = crc16(b.data(), 12);
        b[12] = static_cast<std::uint8_t>(h);
        b[13] = static_cast<std::uint8_t>(h >> 8);
    }
    // The data size is little-endian: bytes 10 02 00 00 (hex) give 528. The top byte is widened
    // first because shifting it by 24 as an int could reach the sign bit.
    const std::uint64_t size = b[4] | b[5] << 8 | b[6] << 16 | static_cast<std::uint64_t>(b[7]) << 24;
    // A mutated size may point past the end. With a 14-byte header and size 100 the buffer needs
    // 116 bytes; with fewer, the file CRC is left as it is.
    if (header + size + 2 > b.size()) return;
    const std::uint16_t c = crc16(b.data(), header + size);
    b[header + size] = static_cast<std::uint8_t>(c);
    b[header + size + 1] = static_cast<std::uint8_t>(c >> 8);
}

// Takes one input and applies one to six random changes. All choices draw on `rng`, so a seed
// repeats the same sequence of inputs with the same standard library.
Bytes mutate(const std::vector<Bytes>& corpus, std::mt19937& rng) {
    auto pick = [&](std::size_t n) {
        return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(rng) : 0;
    };
    Bytes b = corpus[pick(corpus.size())];
    const bool fit = is_fit(b);
    constexpr std::uint8_t INTERESTING[] = {0x00, 0x01, 0x0C, 0x0E, 0x1F, 0x20, 0x40,
                                            0x60, 0x7F, 0x80, 0xC0, 0xFE, 0xFF};
    const int rounds = 1 + static_cast<int>(pick(6));
    // A cut at position 0 empties the buffer, and the cases below index b[at], so the rounds must
    // stop there.
    for (int r = 0; r < rounds && !b.empty(); ++r) {
        const std::size_t at = pick(b.size());
        switch (pick(8)) {
            case 0: b[at] ^= static_cast<std::uint8_t>(1u << pick(8)); break;
            case 1: b[at] = INTERESTING[pick(sizeof INTERESTING)]; break;
            case 2: b[at] = static_cast<std::uint8_t>(rng()); break;
            case 3: b.resize(at); break;  // cut short
            case 4:
                // Removes 1 to 64 bytes, stopped at the end: at 90 of 100 bytes, no more than 10
                // go.
                b.erase(b.begin() + static_cast<long>(at),
                        b.begin() + static_cast<long>(std::min(b.size(), at + 1 + pick(64))));
                break;
            case 5: {  // a piece copied elsewhere
                const std::size_t len = std::min(b.size() - at, 1 + pick(128));
                // Copied out first, because inserting into `b` from its own iterators would be
                // invalid.
                const Bytes piece(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + len));
                b.insert(b.begin() + static_cast<long>(pick(b.size())), piece.begin(), piece.end());
                break;
            }
            case 6: {  // spliced with another input
                const Bytes& other = corpus[pick(corpus.size())];
                const std::size_t from = pick(other.size());
                b.resize(at);
                b.insert(b.end(), other.begin() + static_cast<long>(from), other.end());
                break;
            }
            default: b.insert(b.begin() + static_cast<long>(at), static_cast<std::uint8_t>(rng())); break;
        }
    }
    // `fit` was noted before the changes, so a file with a damaged signature can still get its
    // CRCs back.
    if (fit && pick(2) == 0) fix_crcs(b);
    return b;
}
}  // namespace

std::string FuzzReport::summary() const {
    char t[256];
    std::snprintf(t, sizeof t,
                  "%ld inputs in %.1f s (%.0f a second; %ld FIT, %ld XML): %ld read (%ld legs), %ld refused",
                  runs, seconds, seconds > 0 ? runs / seconds : 0, fit_runs, xml_runs, read, legs, refused);
    return t;
}

FuzzReport fuzz_activity_readers(double seconds, std::uint32_t seed) {
    const std::vector<Bytes> c = corpus();
    std::mt19937 rng(seed);
    FuzzReport rep;
    const auto start = std::chrono::steady_clock::now();
    activity::EntryOptions options;
    options.zone = "UTC";
    for (;;) {
        // The clock is read before each input, so 0 seconds gives an empty report and the final
        // time is slightly over the limit.
        rep.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rep.seconds >= seconds) break;
        const Bytes b = mutate(c, rng);
        ++rep.runs;
        ++(is_fit(b) ? rep.fit_runs : rep.xml_runs);
        activity::Source s = activity::memory_source(b);
        const activity::ReadResult r = activity::read_activity(s);
        // Exactly one of error and legs must be filled. The two tests agree only when both are
        // empty or both are filled, which breaks the promise.
        if (r.error.empty() == r.legs.empty()) {
            if (!rep.broken_promises++)
                rep.first_broken = r.error.empty() ? "no error and no legs" : "an error beside legs";
        }
        // Counted by the error alone, so read and refused always add up to the runs, broken
        // results included.
        if (r.error.empty()) ++rep.read;
        else ++rep.refused;
        rep.legs += static_cast<long>(r.legs.size());
        // The entry is thrown away; the call is made to run the planning over values from mutated
        // files.
        for (const activity::Leg& leg : r.legs) (void)activity::plan_entry(leg, options);
    }
    return rep;
}
}  // namespace fit_fixtures
