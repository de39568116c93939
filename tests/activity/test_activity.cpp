// Reading workout files: the FIT decoder on the forms the protocol allows and
// the faults it must refuse, TCX and GPX with their namespaces and missing
// parts, the sport table, and the entry each leg makes (kind, day, measures).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "activity/activity.h"
#include "activity/entry.h"
#include "activity/fit.h"
#include "activity/sports.h"
#include "activity/xml.h"
#include "platform/zone.h"
#include "tests/fit_fixtures.h"

using activity::Leg;
using activity::ReadResult;
namespace fx = fit_fixtures;

namespace {
// Codes expected from plan_entry and kind_of_sport. They are not the sport numbers of the files:
// running is sport 1 in a FIT file but kind 3 here.
constexpr int RUNNING = 3, TREADMILL_RUNNING = 36, SWIMMING = 4, CYCLING = 5, STATIONARY = 6, WALK_HILLS = 43,
              TENNIS_SINGLES = 33;

// FIT, TCX and GPX fixtures alike enter through read_activity, so each reading test also covers
// how the format is recognised from the bytes.
ReadResult read_bytes(const fx::Bytes& b) {
    activity::Source s = activity::memory_source(b);
    return activity::read_activity(s);
}
fx::Bytes text_bytes(const std::string& t) { return fx::Bytes(t.begin(), t.end()); }
ReadResult read_text(const std::string& t) { return read_bytes(text_bytes(t)); }

// A 41:10 run of 8.08 km starting at 22:30 UTC on 30 June 2026.
fx::Session run() {
    // The timer is 41 * 60 + 10 = 2470 seconds and the elapsed time 30 seconds longer, so a reader
    // that took elapsed for moving time would fail the checks for 2470. The sport stays at the
    // fixture's default, which the tests expect to read back as running.
    fx::Session s;
    s.start_utc = fx::utc(2026, 6, 30, 22, 30, 0);
    s.timer_s = 2470;
    s.elapsed_s = 2500;
    s.distance_m = 8080;
    return s;
}

// Takes the session by value and returns the changed copy, so one base workout can serve several
// sports. The two numbers are the sport and sub-sport of the FIT profile, for example 5 and 17 for
// a swim in a pool.
fx::Session with(fx::Session s, int sport, int sub_sport) {
    s.sport = sport;
    s.sub_sport = sub_sport;
    return s;
}
}  // namespace

// Every form of a sound FIT file reads to the same workout.
TEST(FitReader, EveryFormOfTheProtocolReadsTheSameWorkout) {
    // The 600 records give the later cases messages to encode in their special forms. They span
    // far less than 2470 seconds, so the expected totals also show that a session's own totals win
    // over its records.
    fx::Session with_records = run();
    with_records.records = 600;
    struct Case {
        const char* what;
        fx::Session session;
        fx::FileOptions options;
    } cases[] = {
        {"14-byte header with its CRC", run(), {}},
        {"14-byte header, header CRC 0", run(), {.header_crc = false}},
        {"12-byte header", run(), {.header_size = 12}},
        {"big-endian messages", with_records, {.big_endian = true}},
        {"developer fields in the records", with_records, {.developer_fields = true}},
        {"compressed timestamps", with_records, {.compressed_records = true}},
    };
    // One set of expected values serves all the cases, because a form may change the encoding but
    // not the workout. No case sets a local offset, so none may be reported.
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(fx::fit_activity({c.session}, c.options));
        ASSERT_EQ(r.error, "") << c.what;
        ASSERT_EQ(r.legs.size(), 1u) << c.what;
        const Leg& l = r.legs[0];
        EXPECT_EQ(l.sport, 1) << c.what;
        EXPECT_EQ(l.start_utc, run().start_utc) << c.what;
        EXPECT_DOUBLE_EQ(l.timer_seconds, 2470) << c.what;
        ASSERT_TRUE(l.distance_m) << c.what;
        EXPECT_DOUBLE_EQ(*l.distance_m, 8080) << c.what;
        EXPECT_FALSE(l.local_offset) << c.what;
    }
}

// A session without totals takes them from its records: moving time (pauses
// left out), the records' distance, with compressed timestamps too.
TEST(FitReader, ASessionWithoutTotalsTakesThemFromItsRecords) {
    // Compressed timestamps carry only the low bits of the time in each record, so the reader has
    // to rebuild the full times before it can add up the same 1800 seconds.
    for (bool compressed : {false, true}) {
        fx::Session s = run();
        // 1801 records one second apart enclose 1800 intervals, which is why the timer below is
        // 1800 and not the record count.
        s.records = 1801;  // 30 minutes, a record a second
        s.distance_m = 5000;
        const ReadResult r =
            read_bytes(fx::fit_activity({s}, {.compressed_records = compressed, .totals_in_session = false}));
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(r.legs.size(), 1u);
        EXPECT_DOUBLE_EQ(r.legs[0].timer_seconds, 1800) << compressed;
        ASSERT_TRUE(r.legs[0].distance_m);
        // FIT keeps distances in hundredths of a metre, so the tolerance is one stored unit.
        EXPECT_NEAR(*r.legs[0].distance_m, 5000, 0.01) << compressed;
    }
}

// Without a distance, the average speed gives one: its enhanced field first.
TEST(FitReader, TheEnhancedSpeedComesBeforeTheShortOne) {
    // The distance has to be cleared in both sessions, or the speed would not be needed. Over 2470
    // seconds the enhanced speed gives 8027.5 m and the short one 7410 m, so the tolerance of 0.01
    // m cannot confuse the two.
    fx::Session both = run(), short_only = run();
    both.distance_m.reset();
    both.avg_speed = 3.0;
    both.enhanced_avg_speed = 3.25;
    short_only.distance_m.reset();
    short_only.avg_speed = 3.0;
    const ReadResult a = read_bytes(fx::fit_activity({both})), b = read_bytes(fx::fit_activity({short_only}));
    // The two messages are joined so that one assertion stops the test if either file was refused,
    // before the legs are used.
    ASSERT_EQ(a.error + b.error, "");
    EXPECT_NEAR(a.legs.at(0).distance_m.value_or(0), 3.25 * 2470, 0.01);
    EXPECT_NEAR(b.legs.at(0).distance_m.value_or(0), 3.0 * 2470, 0.01);
}

// The first faults are each made from a sound file by one small change, so the error can only come
// from that change. The last two files are written message by message, because the fixture's
// sessions cannot express them.
TEST(FitReader, FaultsAreRefusedWithWhatIsWrong) {
    const fx::Bytes good = fx::fit_activity({run()});
    fx::Bytes bad_crc = good;
    // The file CRC fills the last two bytes, so size - 3 is the byte just before it. The messages
    // still parse, and only the CRC can reveal the change.
    bad_crc[bad_crc.size() - 3] ^= 0x01;  // a value of the last message, not its structure
    fx::Bytes bad_header_crc = good;
    // In a 14-byte header the header's own CRC sits at bytes 12 and 13.
    bad_header_crc[12] ^= 0xFF;
    // Removes the CRC and the end of the messages while the header still announces the full data
    // size.
    fx::Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size()) - 40);
    fx::Bytes no_crc(good.begin(), good.end() - 2);
    // The 12-byte header has no CRC of its own, so its data size can be altered below without
    // causing a header CRC error first.
    fx::Bytes overlong = fx::fit_activity({run()}, {.header_size = 12});
    // The data size is stored low byte first in header bytes 4 to 7. Taking 3 from it puts the
    // announced end inside the last message, and the loop writes the new size back in the same
    // byte order.
    const std::uint32_t size = overlong[4] | overlong[5] << 8 | overlong[6] << 16 | overlong[7] << 24;
    for (int i = 0; i < 4; ++i)  // a data size short of the last message
        overlong[4 + i] = static_cast<std::uint8_t>((size - 3) >> (8 * i));
    fx::FitWriter undefined;
    undefined.data(3, {});  // a data message of a local type never defined
    fx::FitWriter course;
    // Message 0 is the file id and its field 0 the file type, which decides whether the reader
    // looks for sessions at all.
    course.define(0, 0, {{0, fx::ENUM}});
    course.data(0, {6});  // a course, not an activity
    struct Case {
        const char* what;
        fx::Bytes bytes;
        const char* error_starts;
    } cases[] = {
        {"a changed byte", bad_crc, "damaged: the FIT file's CRC does not match"},
        {"a wrong header CRC", bad_header_crc, "damaged: the FIT header's CRC does not match"},
        {"cut short", cut, "cut short"},
        {"no file CRC", no_crc, "cut short"},
        {"a message past the data size", overlong, "damaged: a FIT message runs past"},
        {"undefined local type", undefined.finish(), "damaged: a FIT data message without its definition"},
        {"a course file", course.finish(), "no activity in it (a FIT file of type 6"},
    };
    // rfind with position 0 can match only at the start of the message, so this is a prefix test
    // and details may follow the fixed wording. A fault in the content must not be reported as an
    // I/O error, which is kept for a source that cannot be read.
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(c.bytes);
        EXPECT_TRUE(r.legs.empty()) << c.what;
        EXPECT_EQ(r.error.rfind(c.error_starts, 0), 0u) << c.what << ": " << r.error;
        EXPECT_FALSE(r.io_error) << c.what;
    }
}

TEST(FitReader, ChainedFilesAndMultisportLegs) {
    fx::Session second = run();
    second.start_utc += 86400;
    // A chained file is complete FIT files set end to end, each with its own header and CRC, so
    // plain concatenation builds one.
    fx::Bytes chain = fx::fit_activity({run()});
    const fx::Bytes other = fx::fit_activity({second});
    chain.insert(chain.end(), other.begin(), other.end());
    ReadResult r = read_bytes(chain);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.legs.size(), 2u);
    EXPECT_EQ(r.legs[1].start_utc - r.legs[0].start_utc, 86400);

    // Swim, transition, ride, transition, run: three entries, transitions skipped.
    fx::Session swim = with(run(), 5, 18), t1 = with(run(), 3, 0), ride = with(run(), 2, 7),
                t2 = with(run(), 3, 0), leg3 = with(run(), 1, 0);
    swim.distance_m = 1500;
    ride.distance_m = 40000;
    std::int64_t at = swim.start_utc;
    // Goes through pointers so that the sessions themselves are moved. Each starts 2501 seconds
    // after the one before, its 2500 elapsed seconds plus one, so that no two legs overlap.
    for (fx::Session* s : {&swim, &t1, &ride, &t2, &leg3}) {
        s->start_utc = at;
        at += static_cast<std::int64_t>(s->elapsed_s) + 1;
    }
    r = read_bytes(fx::fit_activity({swim, t1, ride, t2, leg3}));
    ASSERT_EQ(r.error, "");
    // The reader returns the transitions as legs of their own. It is plan_entry that marks them,
    // so a caller has to test the transition flag before using the entry.
    ASSERT_EQ(r.legs.size(), 5u);
    std::vector<int> kinds;
    for (const Leg& l : r.legs) {
        const activity::PlannedEntry p = activity::plan_entry(l, {.zone = "UTC"});
        if (!p.transition) kinds.push_back(p.entry.code);
    }
    EXPECT_EQ(kinds, (std::vector<int>{SWIMMING, CYCLING, RUNNING}));

    // Legs without totals: each takes the records from its start to the next's.
    std::vector<fx::Session> legs = {swim, ride, leg3};
    // Gives 301, 602 and 903 records, hence 300, 601 and 902 seconds. The counts differ so that
    // records credited to the wrong leg show up. The starts set above are 5002 seconds apart, so
    // each leg's records end well before the next leg begins.
    for (std::size_t i = 0; i < legs.size(); ++i) legs[i].records = 301 * static_cast<int>(i + 1);
    r = read_bytes(fx::fit_activity(legs, {.totals_in_session = false}));
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.legs.size(), 3u);
    for (std::size_t i = 0; i < legs.size(); ++i)
        EXPECT_DOUBLE_EQ(r.legs[i].timer_seconds, 301.0 * static_cast<double>(i + 1) - 1) << i;
}

// What a file holds is bounded over the whole chain of FIT files in it, not
// file by file: the files and the sessions, each limit itself still read.
TEST(FitReader, TheLimitsHoldOverTheWholeChain) {
    const fx::Bytes empty = fx::FitWriter().finish();  // a FIT file without messages
    // Builds a chain of empty files followed by one file for each number in the list, holding that
    // many sessions.
    auto chain = [&](int empty_files, const std::vector<int>& sessions_per_file) {
        fx::Bytes b;
        for (int i = 0; i < empty_files; ++i) b.insert(b.end(), empty.begin(), empty.end());
        // Declared outside the loops so that the starts keep rising from one file to the next. The
        // step of 3600 seconds exceeds the 2500 a session lasts, so sessions do not overlap.
        std::int64_t start = run().start_utc;
        for (int n : sessions_per_file) {
            std::vector<fx::Session> sessions;
            for (int i = 0; i < n; ++i, start += 3600) {
                sessions.push_back(run());
                sessions.back().start_utc = start;
            }
            const fx::Bytes f = fx::fit_activity(sessions);
            b.insert(b.end(), f.begin(), f.end());
        }
        return b;
    };
    // Taken from the reader's own constants, so the cases follow a change of the limits. The
    // session limit has to stay even, since the cases split it into two equal halves and expect
    // the full number of legs.
    const int files = static_cast<int>(activity::FIT_MAX_CHAINED_FILES),
              sessions = static_cast<int>(activity::FIT_MAX_SESSIONS);
    struct Case {
        const char* what;
        fx::Bytes bytes;
        std::size_t legs;
        const char* error;
    } cases[] = {
        {"as many files as allowed", chain(files - 1, {1}), 1, ""},
        {"a file more", chain(files, {1}), 0, "more files chained than any workout has"},
        {"as many sessions as allowed, in two files", chain(0, {sessions / 2, sessions / 2}),
         static_cast<std::size_t>(sessions), ""},
        {"a session more", chain(0, {sessions / 2, sessions / 2 + 1}), 0,
         "more sessions than any workout has"},
    };
    // In the case with one session too many, neither file exceeds the limit alone, so only a count
    // kept across the chain can refuse it. Past a limit no legs come back, not even those already
    // read.
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(c.bytes);
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_EQ(r.legs.size(), c.legs) << c.what;
    }
}

// The local day: the file's offset first, then --tz, then the system's zone
// at that moment (daylight saving included).
TEST(ActivityEntry, TheDayIsTheLocalStartDate) {
    fx::Session s = run();  // 22:30 UTC on 30 June
    // 7200 seconds is +02:00, which turns 22:30 UTC into 00:30 on 1 July.
    const Leg with_offset = read_bytes(fx::fit_activity({s}, {.local_offset = 7200})).legs.at(0);
    EXPECT_EQ(with_offset.local_offset, 7200);
    const Leg without = read_bytes(fx::fit_activity({s})).legs.at(0);
    // The legs are held by reference, so both must outlive the table. POSIX TZ strings count hours
    // west of UTC, so XST-1 is one hour east: 22:30 UTC becomes 23:30, still 30 June. CET with its
    // summer rule is two hours east in June and gives 1 July.
    struct Case {
        const char* what;
        const Leg& leg;
        std::string zone;
        const char* system_tz;
        int month, day;
    } cases[] = {
        {"the file's +02:00 crosses midnight", with_offset, "", "UTC0", 7, 1},
        {"the file's offset before --tz", with_offset, "-05:00", "UTC0", 7, 1},
        {"--tz +02:00", without, "+02:00", "UTC0", 7, 1},
        {"--tz -05:00", without, "-05:00", "UTC0", 6, 30},
        {"--tz UTC", without, "UTC", "CET-1CEST,M3.5.0,M10.5.0/3", 6, 30},
        {"the system's summer time", without, "", "CET-1CEST,M3.5.0,M10.5.0/3", 7, 1},
        {"the system's winter rule does not apply in June", without, "", "XST-1", 6, 30},
    };
    // TZ belongs to the whole process and must be put back for the tests that follow. The value is
    // copied into a string because the pointer from getenv may not survive the setenv calls.
    const char* saved = std::getenv("TZ");
    const std::string before = saved ? saved : "";
    // The checks are EXPECT, not ASSERT: an ASSERT would leave the function on failure and skip
    // the restoring of TZ below.
    for (const Case& c : cases) {
        setenv("TZ", c.system_tz, 1);
        const activity::PlannedEntry p = activity::plan_entry(c.leg, {.zone = c.zone});
        EXPECT_EQ(p.error, "") << c.what;
        EXPECT_EQ(p.day.year, 2026) << c.what;
        EXPECT_EQ(p.day.month, c.month) << c.what;
        EXPECT_EQ(p.day.day, c.day) << c.what;
    }
    if (saved) setenv("TZ", before.c_str(), 1);
    else unsetenv("TZ");
}

TEST(ActivityEntry, NamedZonesOfTheDatabase) {
    // The zone names need the system's time zone database. Where it is absent the test is skipped,
    // since a failure would say nothing about the reader.
    if (!plat::zone_known("Europe/Paris") || !plat::zone_known("America/New_York"))
        GTEST_SKIP() << "no time zone database here (Debian's tzdata)";
    const Leg summer = read_bytes(fx::fit_activity({run()})).legs.at(0);  // 22:30 UTC, 30 June
    fx::Session w = run();
    // Chosen at a month's end so that one hour changes the month: 00:30 on 1 February in Paris,
    // but 18:30 on 31 January in New York.
    w.start_utc = fx::utc(2026, 1, 31, 23, 30, 0);
    const Leg winter = read_bytes(fx::fit_activity({w})).legs.at(0);
    const activity::PlannedEntry p = activity::plan_entry(summer, {.zone = "Europe/Paris"});
    EXPECT_EQ(p.day.day, 1) << "22:30 UTC is 00:30 summer time in Paris";
    const activity::PlannedEntry q = activity::plan_entry(winter, {.zone = "Europe/Paris"});
    EXPECT_EQ(q.day.month, 2) << "23:30 UTC is 00:30 winter time";
    EXPECT_EQ(activity::plan_entry(winter, {.zone = "America/New_York"}).day.day, 31);
}

// The kinds' measures from the files: treadmill speed and grade, pool lengths
// in yards or metres, what a kind needs that a file may lack.
TEST(ActivityEntry, EachKindGetsTheMeasuresItsDialogAsks) {
    // 10 km is 6.214 miles, and over 2470 seconds that is 9.056 mph. The entry is expected to hold
    // 9.1, rounded to a tenth; the tolerance of 0.001 would reject the unrounded speed. On a
    // treadmill the entry's dist holds the grade instead of a distance.
    fx::Session treadmill = with(run(), 1, 1);
    treadmill.distance_m = 10000;  // 10 km in 41:10: 9.06 mph
    fx::Session graded = treadmill;
    graded.avg_grade = 2.5;
    // The copy for metres is made before the pool fields of yards are set. Both keep the 8080 m of
    // run(), so the expected results also show that pool length times lengths goes before the
    // session's distance.
    fx::Session yards = with(run(), 5, 17), metres = yards;
    // 22.86 m is 25 yards, so 40 lengths make 1000 yards or 914.4 m. The metre pool gives 40 * 25
    // = 1000 m, or 1093.6 yards.
    yards.pool_length_m = 22.86;
    yards.pool_unit = 1;
    yards.active_lengths = 40;
    metres.pool_length_m = 25;
    metres.active_lengths = 40;
    fx::Session lengths_only = metres;  // active lengths counted from the length messages
    lengths_only.active_lengths.reset();
    // 44 length messages less 4 idle ones leave 40 active lengths, the same swim as the metre
    // pool.
    lengths_only.length_messages = 44;
    lengths_only.idle_lengths = 4;
    fx::Session indoor_no_distance = with(run(), 2, 6);
    indoor_no_distance.distance_m.reset();
    fx::Session golf = with(run(), 25, 0);
    // The unit of dist and dist_m depends on the kind: yards and metres for swimming, but miles
    // and kilometres for hiking, where 8080 m is 5.0207 and 8.08.
    struct Case {
        const char* what;
        fx::Session s;
        activity::EntryOptions o;
        int code;
        float dist, dist_m, rate;
        const char* error_has;
        bool warns = false;
    } cases[] = {
        {"treadmill with grade", graded, {}, TREADMILL_RUNNING, 2, 0, 9.1f, ""},
        {"treadmill without grade", treadmill, {}, TREADMILL_RUNNING, 0, 0, 9.1f, "", true},
        {"treadmill, --grade", treadmill, {.grade = 5}, TREADMILL_RUNNING, 5, 0, 9.1f, ""},
        {"pool in yards", yards, {}, SWIMMING, 1000, 914.4f, 0, ""},
        {"pool in metres", metres, {}, SWIMMING, 1093.6f, 1000, 0, ""},
        {"lengths from length messages", lengths_only, {}, SWIMMING, 1093.6f, 1000, 0, ""},
        {"indoor ride without distance", indoor_no_distance, {}, STATIONARY, 0, 0, 0, "no distance"},
        {"golf without holes", golf, {}, 14, 0, 0, 0, "holes played"},
        {"golf with --rate 18", golf, {.rate = 18}, 14, 0, 0, 18, ""},
        {"tennis, singles by default", with(run(), 8, 0), {}, TENNIS_SINGLES, 0, 0, 0, ""},
        {"--kind doubles", with(run(), 8, 0), {.kind = 34}, 34, 0, 0, 0, ""},
        {"driving has no kind", with(run(), 24, 0), {}, 0, 0, 0, 0, "driving has no aerobic kind"},
        {"hiking", with(run(), 17, 0), {}, WALK_HILLS, 5.0207f, 8.08f, 0, ""},
    };
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(fx::fit_activity({c.s}));
        ASSERT_EQ(r.legs.size(), 1u) << c.what << r.error;
        // The zone is fixed to UTC so that the machine's own time zone has no part in the result.
        activity::EntryOptions o = c.o;
        o.zone = "UTC";
        const activity::PlannedEntry p = activity::plan_entry(r.legs[0], o);
        // A case that expects an error checks only its text. The code and measures in such a row,
        // like the 14 of golf without holes, are not compared.
        if (*c.error_has) {
            EXPECT_NE(p.error.find(c.error_has), std::string::npos) << c.what << ": " << p.error;
            continue;
        }
        ASSERT_EQ(p.error, "") << c.what;
        EXPECT_EQ(p.entry.code, c.code) << c.what;
        EXPECT_NEAR(p.entry.dist, c.dist, 0.01) << c.what;
        EXPECT_NEAR(p.entry.dist_m, c.dist_m, 0.01) << c.what;
        EXPECT_NEAR(p.entry.rate, c.rate, 0.001) << c.what;
        EXPECT_EQ(p.entry.time, 2470) << c.what;
        // Compared in both directions, so an unexpected warning fails as well as a missing one.
        // The treadmill run without a grade is the one case that warns.
        EXPECT_EQ(!p.warnings.empty(), c.warns) << c.what;
    }
}

// Values no field of a workout holds, from a damaged or hostile file: refused
// by the dialog's limits like any value out of them, never cast as they come.
TEST(ActivityEntry, AbsurdValuesAreRefusedByTheLimits) {
    const std::string start = "2026-07-01T06:00:00Z";
    fx::FitWriter wide;  // a session whose sport is a 32-bit field
    wide.define(0, 0, {{0, fx::ENUM}});
    // File type 4 is an activity, so this file passes the check that refuses a course.
    wide.data(0, {4});
    wide.define(1, 18,
                {{253, fx::UINT32}, {2, fx::UINT32}, {5, fx::UINT32}, {8, fx::UINT32}, {9, fx::UINT32}});
    // FIT counts its seconds from an epoch of its own, so the Unix time has to be shifted before
    // it is written.
    const std::uint64_t at = static_cast<std::uint64_t>(run().start_utc - activity::FIT_EPOCH);
    // The values follow the order of the definition: end time, start time, sport, timer in
    // milliseconds and distance in centimetres. The sport is not 0xFFFFFFFF, which FIT reserves
    // for an absent 32-bit value, so it counts as a real value.
    wide.data(1, {at + 2470, at, 0xFFFFFFF0u, 2470000, 808000});
    struct Case {
        const char* what;
        fx::Bytes bytes;
        const char* error_has;
    } cases[] = {
        {"a TCX lap of 1e300 seconds", text_bytes(fx::tcx_activity("Running", start, {{start, 1e300, 8000}})),
         "over 18:12:15"},
        {"a TCX lap of 1e300 metres", text_bytes(fx::tcx_activity("Running", start, {{start, 2470, 1e300}})),
         "0 - 160.8 kilos"},
        {"a FIT sport of 32 bits", wide.finish(), "the file names no sport"},
    };
    // The reader still delivers a leg for each file, and the refusal comes from plan_entry. The
    // time limit of 18:12:15 is 65535 seconds, the most an unsigned 16-bit number holds.
    for (const Case& c : cases) {
        const ReadResult r = read_bytes(c.bytes);
        ASSERT_EQ(r.legs.size(), 1u) << c.what << ": " << r.error;
        const activity::PlannedEntry p = activity::plan_entry(r.legs[0], {.zone = "UTC"});
        EXPECT_NE(p.error.find(c.error_has), std::string::npos) << c.what << ": " << p.error;
    }
}

TEST(TcxReader, LapsNamespacesAndStationaryRides) {
    // The laps add up to 1200 + 1270 = 2470 seconds and 4000 + 4080 = 8080 m, the same workout as
    // run(), so the totals have to come from summing the laps.
    const std::vector<fx::TcxLap> laps = {{"2026-07-01T06:00:00Z", 1200, 4000},
                                          {"2026-07-01T06:20:00Z", 1270, 4080}};
    for (const char* prefix : {"ns3", "ax"}) {
        const ReadResult r =
            read_text(fx::tcx_activity("Running", "2026-07-01T06:00:00Z", laps, true, prefix));
        ASSERT_EQ(r.error, "") << prefix;
        ASSERT_EQ(r.legs.size(), 1u);
        EXPECT_EQ(r.format, activity::Format::Tcx);
        EXPECT_DOUBLE_EQ(r.legs[0].timer_seconds, 2470);
        EXPECT_DOUBLE_EQ(*r.legs[0].distance_m, 8080);
        EXPECT_EQ(activity::kind_of_sport(r.legs[0]).code, RUNNING);
        EXPECT_EQ(r.legs[0].start_utc, fx::utc(2026, 7, 1, 6, 0, 0));
        EXPECT_FALSE(r.legs[0].local_offset) << "Z says UTC, not the local time";
    }
    // 08:00 at +02:00 is 06:00 UTC, so the start matches the other rides while the offset is kept
    // apart. The flag passed as false here and true below is what separates a stationary ride from
    // a road ride.
    const ReadResult inside = read_text(fx::tcx_activity("Biking", "2026-07-01T08:00:00+02:00", laps, false));
    ASSERT_EQ(inside.error, "");
    EXPECT_EQ(activity::kind_of_sport(inside.legs.at(0)).code, STATIONARY);
    EXPECT_EQ(inside.legs[0].local_offset, 7200);
    EXPECT_EQ(inside.legs[0].start_utc, fx::utc(2026, 7, 1, 6, 0, 0));
    const ReadResult outside = read_text(fx::tcx_activity("Biking", "2026-07-01T06:00:00Z", laps, true));
    EXPECT_EQ(activity::kind_of_sport(outside.legs.at(0)).code, CYCLING);
    const ReadResult other = read_text(fx::tcx_activity("Other", "2026-07-01T06:00:00Z", laps));
    // The sport "Other" reads without trouble but names no kind, so plan_entry has to point the
    // user to the option that chooses one.
    EXPECT_NE(activity::plan_entry(other.legs.at(0), {.zone = "UTC"}).error.find("--kind"),
              std::string::npos);
}

// A multisport session: a leg for each sport, the transition between them none.
TEST(TcxReader, AMultisportSessionGivesALegPerSport) {
    const std::string tcx =
        "<?xml version=\"1.0\"?>\n"
        "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\">\n"
        " <Activities><MultiSportSession><Id>2026-07-01T06:00:00Z</Id>\n"
        "  <FirstSport><Activity Sport=\"Running\"><Id>2026-07-01T06:00:00Z</Id>\n"
        "   <Lap StartTime=\"2026-07-01T06:00:00Z\"><TotalTimeSeconds>1200</TotalTimeSeconds>"
        "<DistanceMeters>4000</DistanceMeters></Lap>\n"
        "  </Activity></FirstSport>\n"
        "  <NextSport><Transition StartTime=\"2026-07-01T06:20:00Z\"><TotalTimeSeconds>90</TotalTimeSeconds>"
        "<DistanceMeters>100</DistanceMeters></Transition>\n"
        "   <Activity Sport=\"Biking\"><Id>2026-07-01T06:21:30Z</Id>\n"
        "    <Lap StartTime=\"2026-07-01T06:21:30Z\"><TotalTimeSeconds>3600</TotalTimeSeconds>"
        "<DistanceMeters>30000</DistanceMeters><Track><Trackpoint><Time>2026-07-01T06:21:30Z</Time>"
        "<Position><LatitudeDegrees>48.85</LatitudeDegrees><LongitudeDegrees>2.35</LongitudeDegrees>"
        "</Position></Trackpoint></Track></Lap>\n"
        "  </Activity></NextSport>\n"
        " </MultiSportSession></Activities>\n"
        "</TrainingCenterDatabase>\n";
    const ReadResult r = read_text(tcx);
    ASSERT_EQ(r.error, "");
    // Unlike the FIT reader, which returns transitions as marked legs, the TCX reader leaves them
    // out. Its 90 seconds and 100 m must not leak into a neighbour either: the run stays at 1200
    // seconds and the ride at 3600.
    ASSERT_EQ(r.legs.size(), 2u);
    EXPECT_EQ(activity::kind_of_sport(r.legs[0]).code, RUNNING);
    EXPECT_DOUBLE_EQ(r.legs[0].timer_seconds, 1200);
    EXPECT_DOUBLE_EQ(r.legs[0].distance_m.value_or(0), 4000);
    EXPECT_EQ(activity::kind_of_sport(r.legs[1]).code, CYCLING);
    EXPECT_EQ(r.legs[1].start_utc, fx::utc(2026, 7, 1, 6, 21, 30));
    EXPECT_DOUBLE_EQ(r.legs[1].timer_seconds, 3600);
    EXPECT_DOUBLE_EQ(r.legs[1].distance_m.value_or(0), 30000);
}

TEST(GpxReader, DistanceAlongTheTrackAndMovingTimeWithinSegments) {
    // Two segments of 0.01 degree of latitude each (1111.95 m), 5 minutes
    // each, 10 minutes apart.
    const std::vector<std::vector<fx::GpxPoint>> timed = {
        {{45.00, 6.0, "2026-07-01T06:00:00Z"}, {45.01, 6.0, "2026-07-01T06:05:00Z"}},
        {{45.01, 6.0, "2026-07-01T06:15:00Z"}, {45.02, 6.0, "2026-07-01T06:20:00Z"}},
    };
    for (const char* version : {"1.0", "1.1"}) {
        // The type may be a word in either case or a number written as text; all three forms must
        // give the same kind.
        for (const char* type : {"running", "9", "Run"}) {
            const ReadResult r = read_text(fx::gpx_track(version, type, timed));
            ASSERT_EQ(r.error, "") << version;
            ASSERT_EQ(r.legs.size(), 1u);
            EXPECT_EQ(r.format, activity::Format::Gpx);
            // Each segment contributes 300 seconds, whereas first point to last would be 1200. The
            // second segment starts where the first ended, so the distance is the same with or
            // without the gap and only the time shows how it is treated.
            EXPECT_DOUBLE_EQ(r.legs[0].timer_seconds, 600) << "the gap between segments is no moving time";
            EXPECT_NEAR(*r.legs[0].distance_m, 2 * 1111.95, 0.5);
            EXPECT_EQ(activity::kind_of_sport(r.legs[0]).code, RUNNING) << type;
        }
        // Points without times still have a length, but neither a start nor a duration can be had
        // from them, so the track is refused.
        const ReadResult untimed =
            read_text(fx::gpx_track(version, "running", {{{45, 6, ""}, {45.01, 6, ""}}}));
        EXPECT_TRUE(untimed.legs.empty()) << version;
        EXPECT_EQ(untimed.error.rfind("no times", 0), 0u) << untimed.error;
    }
}

TEST(XmlReader, RefusesWhatIsNoWorkoutFileAndLoadsNoEntity) {
    struct Case {
        const char* what;
        std::string text;
        const char* error_starts;
    } cases[] = {
        {"another XML file", "<html><body/></html>", "not a FIT, TCX or GPX file"},
        {"not XML at all", "date,weight\n2026-01-01,150\n", "not a FIT, TCX or GPX file"},
        {"an entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;\">]><gpx>&b;</gpx>",
         "XML entities declared"},
        {"an external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY x SYSTEM "
         "\"/etc/passwd\">]><gpx><trk>&x;</trk></gpx>",
         "XML entities declared"},
        {"an external DTD, never read",
         "<!DOCTYPE gpx SYSTEM \"/etc/passwd\"><gpx><trk><trkseg/></trk></gpx>", "no times"},
        {"broken XML", fx::gpx_track("1.1", "running", {{{45, 6, "2026-07-01T06:00:00Z"}}}).substr(0, 300),
         "damaged: XML error"},
        {"nested too deep", "<gpx>" + std::string(2000, '<') + "</gpx>", "damaged: XML error"},
        {"deep nesting of real tags",
         [] {
             // The hundred tags are well formed but left unclosed. The depth limit must therefore
             // stop the reading before the end of the text, where the missing end tags would be
             // reported as an XML error instead.
             std::string t = "<gpx>";
             for (int i = 0; i < 100; ++i) t += "<a>";
             return t;
         }(),
         "not a TCX or GPX file of any app (nested too deep)"},
        {"a TCX without activities", "<TrainingCenterDatabase><Courses/></TrainingCenterDatabase>",
         "no activity in it"},
    };
    // The case with only an external DTD gets as far as "no times": a DOCTYPE by itself is
    // accepted and its file not loaded, while a declared entity is refused at once.
    for (const Case& c : cases) {
        const ReadResult r = read_text(c.text);
        EXPECT_TRUE(r.legs.empty()) << c.what;
        EXPECT_EQ(r.error.rfind(c.error_starts, 0), 0u) << c.what << ": " << r.error;
    }
}

TEST(XmlTime, DatesTimesAndOffsets) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t utc;
        std::optional<int> offset;
    } cases[] = {
        {"2026-07-01T06:12:33Z", true, fx::utc(2026, 7, 1, 6, 12, 33), std::nullopt},
        {"2026-07-01T06:12:33.750Z", true, fx::utc(2026, 7, 1, 6, 12, 33), std::nullopt},
        {"2026-07-01T08:12:33+02:00", true, fx::utc(2026, 7, 1, 6, 12, 33), 7200},
        {"2026-07-01T01:12:33-05:00", true, fx::utc(2026, 7, 1, 6, 12, 33), -18000},
        {"2026-07-01T06:12:33", true, fx::utc(2026, 7, 1, 6, 12, 33), std::nullopt},
        {"2026-13-01T06:12:33Z", false, 0, std::nullopt},
        {"2026-07-01T06:12Z", false, 0, std::nullopt},
        {"2026-07-01T06:12:33+2", false, 0, std::nullopt},
    };
    // A fraction of a second is dropped, not rounded: 33.750 reads as 33. A time without a zone is
    // taken as UTC but reports no offset, so a later step can still apply the user's zone.
    for (const Case& c : cases) {
        const auto t = activity::parse_xml_time(c.text);
        ASSERT_EQ(t.has_value(), c.ok) << c.text;
        // Refused texts have no value to look at; the 0 in their rows only fills the field.
        if (!t) continue;
        EXPECT_EQ(t->utc, c.utc) << c.text;
        EXPECT_EQ(t->offset, c.offset) << c.text;
    }
}
