// Byte images of the chart, settings and directory files against fixtures built
// by hand from the offset tables, and the decoder fed damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "chart/format.h"

using namespace chart;
using chart::format::Bytes;

namespace {
// Little-endian puts, independent of the encoder under test.
void put8(Bytes& b, std::size_t at, unsigned v) { b.at(at) = static_cast<std::uint8_t>(v); }
// Low byte first. A negative value is passed as its 16-bit pattern: 0xFFF9, which is -7, is laid
// down as F9 FF.
void put16(Bytes& b, std::size_t at, unsigned v) {
    put8(b, at, v & 0xFF);
    put8(b, at + 1, (v >> 8) & 0xFF);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) put8(b, at + i, (v >> (8 * i)) & 0xFF);
}
// Copies the float's bits into an integer of the same size, so that put32 can lay them down low
// byte first whatever the machine's own order.
void putf(Bytes& b, std::size_t at, float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    put32(b, at, u);
}
// Writes no terminator; the zeroes already in the buffer after the text serve as one.
void puts_(Bytes& b, std::size_t at, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) put8(b, at + i, static_cast<unsigned char>(s[i]));
}
// Takes exactly n raw bytes, NULs included, so a test can look at terminators and across the
// border of two slots. The range must lie inside the buffer, as nothing here checks it.
std::string str_at(const Bytes& b, std::size_t at, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), n);
}

// Neighbouring fields of one type hold different values, so two that were swapped in the encoder
// would change the image.
DayEntry sample_day() {
    DayEntry d;
    d.day = 0x0102;  // distinct bytes show the byte order
    d.month = 3;
    d.mday = 4;
    d.weight_kg = 68.04f;
    d.weight_lb = 150;
    d.ex1_time = 4140;
    d.ex1_dist = 3.5f;
    d.ex1_dist_m = 5.63f;
    d.ex1_points = 12.25f;
    d.ex1_code = 1;
    d.strategies = 0x85;
    d.activity = 5;
    set_text(d.note, "Felt strong");
    d.ex1_rate = 1.5f;
    d.ex2_rate = 18.0f;
    d.ex3_rate = 4.2f;
    d.ex2_code = 14;
    d.ex2_time = 7200;
    d.ex2_dist = 2.0f;
    d.ex2_dist_m = 3.2f;
    d.ex2_points = 9.0f;
    // A negative code and the largest time together show that the code is signed and the time
    // unsigned, though both take 16 bits.
    d.ex3_code = -7;
    d.ex3_time = 65535;
    d.ex3_dist = 12.0f;
    d.ex3_dist_m = 0.5f;
    d.ex3_points = 200.0f;
    return d;
}

// The same day as sample_day, laid out by hand. The file order is not the logical one: the first
// exercise sits at 12 to 27, but the three rates come together from 84, ahead of the second and
// third exercises.
Bytes sample_day_fixture() {
    Bytes b(128, 0);
    put16(b, 0, 0x0102);
    put16(b, 2, 3);
    put16(b, 4, 4);
    putf(b, 6, 68.04f);
    put16(b, 10, 150);
    put16(b, 12, 4140);
    putf(b, 14, 3.5f);
    putf(b, 18, 5.63f);
    putf(b, 22, 12.25f);
    put16(b, 26, 1);
    put32(b, 28, 0x85);
    put16(b, 32, 5);
    puts_(b, 34, "Felt strong");
    putf(b, 84, 1.5f);
    putf(b, 88, 18.0f);
    putf(b, 92, 4.2f);
    put16(b, 96, 14);
    put16(b, 98, 7200);
    putf(b, 100, 2.0f);
    putf(b, 104, 3.2f);
    putf(b, 108, 9.0f);
    put16(b, 112, 0xFFF9);  // -7
    put16(b, 114, 65535);
    putf(b, 116, 12.0f);
    putf(b, 120, 0.5f);
    putf(b, 124, 200.0f);
    return b;
}
}  // namespace

// Encoder and decoder are each held to the fixture. A round trip alone would pass if both had the
// same wrong offset.
TEST(DayRecordImage, FieldsSitAtTheirOffsets) {
    Bytes fixture = sample_day_fixture();
    EXPECT_EQ(format::encode_day(sample_day()), fixture);
    DayEntry d = format::decode_day(fixture);
    EXPECT_EQ(format::encode_day(d), fixture);
    EXPECT_EQ(d.ex3_code, -7);
    EXPECT_EQ(d.ex3_time, 65535);
    EXPECT_FLOAT_EQ(d.weight_kg, 68.04f);
    EXPECT_EQ(text_of(d.note), "Felt strong");
}

TEST(DayRecordImage, ZeroRecordAndNoteWithoutTerminator) {
    DayEntry z = format::decode_day(Bytes(128, 0));
    EXPECT_EQ(z.weight_lb, 0);
    EXPECT_EQ(z.activity, 0);
    EXPECT_EQ(text_of(z.note), "");
    EXPECT_EQ(z.strategies, 0u);
    EXPECT_EQ(z.ex1_code | z.ex2_code | z.ex3_code, 0);

    Bytes b(128, 0);
    puts_(b, 34, std::string(40, 'n'));  // 40 bytes, no NUL, runs into the reserved bytes
    DayEntry d = format::decode_day(b);
    // The last place of the note's buffer is kept for a terminator, so 39 of the 40 characters
    // survive.
    EXPECT_EQ(text_of(d.note), std::string(39, 'n'));
}

// The whole 128 bytes are compared, so the places between fields, such as 64 to 69 and 71, have to
// be written as zero as well.
TEST(HeaderImage, FieldsSitAtTheirOffsets) {
    ChartHeader h;
    h.format_version = 1.0f;
    h.year = 1992;
    h.goal_lb = 150;
    h.goal_kg = 68.04f;
    set_text(h.title, "*** From SAMPLE.CHT ***");
    set_text(h.password, "secret");
    h.day_count = 42;
    h.min_lb = 155;
    h.max_lb = 171;
    h.min_kg = 70.3f;
    h.max_kg = 77.56f;
    h.leap_year = 1;
    h.days_in_year = 366;
    set_text(h.po_short, "Rowing");
    set_text(h.po_units, "Ex Units ");
    h.show_goals = 1;
    h.password_on = 1;
    h.po_defined = 1;
    set_text(h.po_long, "Indoor rowing machine");

    Bytes b(128, 0);
    putf(b, 0, 1.0f);
    put16(b, 4, 1992);
    put16(b, 6, 150);
    putf(b, 8, 68.04f);
    puts_(b, 12, "*** From SAMPLE.CHT ***");
    puts_(b, 40, "secret");
    put16(b, 50, 42);
    put16(b, 52, 155);
    put16(b, 54, 171);
    putf(b, 56, 70.3f);
    putf(b, 60, 77.56f);
    put8(b, 70, 1);
    put16(b, 72, 366);
    puts_(b, 74, "Rowing");
    puts_(b, 84, "Ex Units ");
    put8(b, 94, 1);
    put8(b, 95, 1);
    put8(b, 96, 1);
    puts_(b, 97, "Indoor rowing machine");

    EXPECT_EQ(format::encode_header(h), b);
    // Starts from the bytes, so a field the decoder dropped would come out as zero and break the
    // match.
    EXPECT_EQ(format::encode_header(format::decode_header(b)), b);
}

// Checks an untouched SystemSettings, apart from the data path, and then one with its options
// changed. The first image therefore also pins down the values a first run starts with.
TEST(SettingsImage, FirstRunValuesAndFieldOffsets) {
    SystemSettings s;
    set_text(s.data_path, "/home/Pat/CHARTS");
    Bytes b(116, 0);
    put16(b, 0, 666);
    put8(b, 3, 1);
    put8(b, 4, 1);
    puts_(b, 6, "/home/Pat/CHARTS");
    put8(b, 56, 1);
    put16(b, 70, 2);
    EXPECT_EQ(format::encode_settings(s), b);

    // Each option moves away from its first-run value, so each must alter the image. Those that
    // become 0 have no line in the second fixture: bytes 3, 4 and 56 stay as the buffer was
    // filled.
    s.current_chart = 3;
    s.graph_measures = 2;
    s.distance_english = 0;
    s.weight_english = 0;
    s.date_intl = 1;
    s.graph_grid = 0;
    s.chart_default_day = -1;
    s.graph_default = 1;
    s.graph_scale = 2;
    Bytes c(116, 0);
    put16(c, 0, 3);
    put8(c, 2, 2);
    put8(c, 5, 1);
    puts_(c, 6, "/home/Pat/CHARTS");
    put16(c, 68, 0xFFFF);
    put16(c, 70, 1);
    put16(c, 72, 2);
    EXPECT_EQ(format::encode_settings(s), c);
    SystemSettings back = format::decode_settings(c);
    EXPECT_EQ(back.chart_default_day, -1);
    EXPECT_EQ(text_of(back.data_path), "/home/Pat/CHARTS");
    EXPECT_EQ(format::encode_settings(back), c);
}

TEST(DirectoryImage, TitlesAndLastIndex) {
    ChartDirectory d;
    set_text(d.titles[0], "*** From SAMPLE.CHT ***");
    // 27 characters and a terminator fill the 28-byte slot. The last title starts at 19 * 28 =
    // 532, and its terminator at 559 is directly followed by the index at 560.
    set_text(d.titles[19], std::string(27, 'T'));
    d.last_index = 19;
    Bytes b(562, 0);
    puts_(b, 0, "*** From SAMPLE.CHT ***");
    puts_(b, 19 * 28, std::string(27, 'T'));
    put16(b, 560, 19);
    EXPECT_EQ(format::encode_directory(d), b);
    EXPECT_EQ(format::encode_directory(format::decode_directory(b)), b);

    ChartDirectory empty;  // as reset_directory leaves it
    Bytes e(562, 0);
    put16(e, 560, 0xFFFF);
    EXPECT_EQ(format::encode_directory(empty), e);
}

// The index is clamped to -1 up to 19, where -1 stands for an empty directory. 500 comes down to
// 19, and 0x8000, which is -32768 as a signed number, goes up to -1. Code that indexes the titles
// relies on this.
TEST(DirectoryImage, AbsurdLastIndexIsBroughtIntoRange) {
    Bytes b(562, 0);
    put16(b, 560, 500);
    EXPECT_EQ(format::decode_directory(b).last_index, 19);
    put16(b, 560, 0x8000);
    EXPECT_EQ(format::decode_directory(b).last_index, -1);
}

// A damaged option falls back to its first-run value and is not clamped to the nearest legal one.
// 7 is out of range for the single bytes and 3 for the three 16-bit options.
TEST(SettingsImage, OptionsOutsideTheirValuesTakeTheirFirstRunValues) {
    Bytes b(116, 0);
    put16(b, 0, 666);
    for (std::size_t at : {2, 3, 4, 5, 56}) put8(b, at, 7);
    for (std::size_t at : {68, 70, 72}) put16(b, at, 3);
    SystemSettings s = format::decode_settings(b);
    EXPECT_EQ(format::encode_settings(s), format::encode_settings(SystemSettings{}));
    // The default day may be negative, so the lower end needs its own case: -1 is valid, while -2
    // falls back to 0.
    put16(b, 68, 0xFFFE);  // -2
    EXPECT_EQ(format::decode_settings(b).chart_default_day, 0);
}

TEST(ShortRecords, MissingTailKeepsFreshValues) {
    // Three bytes hold the current chart and the graph measures and stop before the remaining
    // fields. Those keep the values of a fresh SystemSettings and are not read as zero.
    Bytes b(3, 0);
    put16(b, 0, 5);
    SystemSettings s = format::decode_settings(b);
    EXPECT_EQ(s.current_chart, 5);
    EXPECT_EQ(s.weight_english, 1);
    EXPECT_EQ(s.graph_default, 2);
    ChartDirectory d = format::decode_directory(Bytes{});
    EXPECT_EQ(d.last_index, -1);
}

// ---- the chart file ----

namespace {
// Holds the four parts that encode_chart takes. The braces on strategies zero the lines, so unset
// ones are stored as empty text.
struct ChartParts {
    ChartHeader header;
    GoalTexts goals;
    StrategyLines strategies{};
    DayTable days;
};

Bytes encode(const ChartParts& c) { return format::encode_chart(c.header, c.goals, c.strategies, c.days); }

// The record's own day and its place in the table must agree; setting both here keeps them in
// step.
void hang(DayTable& days, int day, std::uint16_t lb = 0) {
    days[day] = std::make_unique<DayEntry>();
    days[day]->day = static_cast<std::int16_t>(day);
    days[day]->weight_lb = lb;
}
}  // namespace

TEST(ChartImage, EmptyChartIsExactly928Bytes) {
    ChartParts c;
    c.header.year = 1992;
    c.header.day_count = 17;  // stale: recounted
    Bytes b = encode(c);
    ASSERT_EQ(b.size(), 928u);
    // Bytes 50 and 51 are day_count. The stale 17 becomes 0 because the encoder counts the day
    // table and does not trust the header.
    EXPECT_EQ(b[50] | (b[51] << 8), 0);
}

TEST(ChartImage, GoalSlotsAndStrategyLinesAtTheirOffsets) {
    ChartParts c;
    auto slots = goal_slots(c.goals);
    const char* texts[9] = {"g1", "g2", "g3", "short", "plan", "p2", "p3", "first", "reward"};
    for (int i = 0; i < 9; ++i) set_text(*slots[i], texts[i]);
    for (int i = 0; i < 8; ++i) set_text(c.strategies[i], DEFAULT_STRATEGIES[i]);
    Bytes b = encode(c);
    // The nine slots have unequal widths, seen as the gaps between offsets: 50, 67, 67, 50, 34,
    // 67, 67, 67 and 67. They end at 664, where eight lines of 33 bytes follow and reach 928.
    const std::size_t at[9] = {128, 178, 245, 312, 362, 396, 463, 530, 597};
    for (int i = 0; i < 9; ++i) {
        std::string t = texts[i];
        // One byte more than the text is compared, which takes in its terminator.
        EXPECT_EQ(str_at(b, at[i], t.size() + 1), t + '\0') << i;
    }
    // Only the first 33 characters of a line are stored: the two trailing blanks are not.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(str_at(b, 664 + 33 * i, 33), std::string(DEFAULT_STRATEGIES[i], 33)) << i;
}

TEST(ChartImage, TextsThatFillTheirSlots) {
    ChartParts c;
    std::string fifty(50, 'L'), thirty5(35, 'P');
    set_text(c.goals.long_goal_1, fifty);
    set_text(c.goals.long_goal_2, "next");
    set_text(c.goals.plan_1, thirty5);
    Bytes b = encode(c);
    // The first goal fills its 50 bytes, so the next one begins straight after it at 178. A reader
    // has to go by the slot widths, since looking for a NUL would run the two goals together.
    EXPECT_EQ(str_at(b, 128, 54), fifty + "next");  // no terminator between the slots
    EXPECT_EQ(str_at(b, 362, 34), std::string(34, 'P'));
    // The 35th character is dropped and does not spill into the next slot at 396, whose text is
    // empty.
    EXPECT_EQ(b[396], 0);

    ChartHeader h;
    GoalTexts g;
    StrategyLines s{};
    std::vector<DayEntry> records;
    format::decode_chart(b, h, g, s, records);
    EXPECT_EQ(text_of(g.long_goal_1), fifty);
    EXPECT_EQ(text_of(g.long_goal_2), "next");
    EXPECT_EQ(text_of(g.plan_1), std::string(34, 'P'));
}

TEST(ChartImage, StrategyLineOverwritesOnlyItsFirst33Characters) {
    ChartParts c;
    set_text(c.strategies[0], std::string(33, 'X'));
    set_text(c.strategies[1], "short");
    Bytes b = encode(c);

    // decode_chart writes into the lines it is given, so what they held before matters. Here they
    // hold the default texts, with two blanks after the 33rd character.
    StrategyLines s{};
    for (int i = 0; i < 8; ++i) set_text(s[i], DEFAULT_STRATEGIES[i]);
    ChartHeader h;
    GoalTexts g;
    std::vector<DayEntry> records;
    format::decode_chart(b, h, g, s, records);
    EXPECT_EQ(text_of(s[0]), std::string(33, 'X') + "  ");  // the buffer's blanks stay
    // A text shorter than 33 characters brings its own terminator, so nothing of the old line
    // shows after it.
    EXPECT_EQ(text_of(s[1]), "short");

    // A line typed to 33 characters ends with the buffer's terminator after it.
    StrategyLines fresh{};
    format::decode_chart(b, h, g, fresh, records);
    EXPECT_EQ(text_of(fresh[0]), std::string(33, 'X'));
}

TEST(ChartImage, RecordsInDayOrderAndDayCountRecounted) {
    ChartParts c;
    c.header.year = 1992;
    // Hung out of order on purpose: the table is indexed by day, and the encoder walks it from the
    // lowest day up. The weight is 100 plus the day, which ties each record to its day, as 466
    // does for day 366.
    for (int day : {300, 5, 366, 77}) hang(c.days, day, static_cast<std::uint16_t>(100 + day));
    Bytes b = encode(c);
    ASSERT_EQ(b.size(), 928u + 4 * 128);
    EXPECT_EQ(b[50] | (b[51] << 8), 4);
    const int order[4] = {5, 77, 300, 366};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b[928 + 128 * i] | (b[929 + 128 * i] << 8), order[i]);
        EXPECT_EQ(format::encode_day(*c.days[order[i]]),
                  Bytes(b.begin() + 928 + 128 * i, b.begin() + 928 + 128 * (i + 1)));
    }

    ChartHeader h;
    // A wrong year is put in first, so the 1992 checked below must have been read from the file.
    h.year = 1991;
    GoalTexts g;
    StrategyLines s{};
    std::vector<DayEntry> records;
    format::ReadReport r = format::decode_chart(b, h, g, s, records);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(h.year, 1992);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].day, 366);
    EXPECT_EQ(records[3].weight_lb, 466);
}

// The stored leap fields are filled with nonsense and must be ignored. 1900 counts as a leap year
// by the chart's own rule, unlike the Gregorian one.
TEST(ChartImage, YearDecidesLeapFieldsWhateverTheFileHeld) {
    struct Case {
        int year, leap, days;
    } cases[] = {{1992, 1, 366}, {1900, 1, 366}, {1991, 0, 365}};
    for (auto [year, leap, days] : cases) {
        ChartParts c;
        c.header.year = static_cast<std::int16_t>(year);
        c.header.leap_year = 7;
        c.header.days_in_year = 12;
        ChartHeader h;
        GoalTexts g;
        format::decode_chart_head(encode(c), h, g);
        EXPECT_EQ(h.leap_year, leap) << year;
        EXPECT_EQ(h.days_in_year, days) << year;
    }
}

// ---- damaged files ----

namespace {
// A sound chart for the damage tests to cut or overwrite. The days come out in ascending order, so
// the place of each record in the bytes is known.
Bytes chart_with_days(std::initializer_list<int> days) {
    ChartParts c;
    c.header.year = 1992;
    for (int d : days) hang(c.days, d, 160);
    return encode(c);
}

struct Decoded {
    format::ReadReport report;
    ChartHeader h;
    GoalTexts g;
    StrategyLines s{};
    std::vector<DayEntry> records;
};
Decoded decode(const Bytes& b) {
    Decoded d;
    d.report = format::decode_chart(b, d.h, d.g, d.s, d.records);
    return d;
}
// The mask keeps the low 16 bits, so -1 is stored as 0xFFFF and reads back as a negative count.
void set_count(Bytes& b, int n) { put16(b, 50, static_cast<unsigned>(n) & 0xFFFF); }
}  // namespace

TEST(DamagedChart, ShortFilesReadWhatIsThere) {
    Bytes full = chart_with_days({1, 2, 3});
    struct Case {
        std::size_t size;
        std::size_t records;
    } cases[] = {{0, 0}, {60, 0}, {500, 0}, {928, 0}, {928 + 128 + 10, 2}, {928 + 3 * 128 - 1, 3}};
    for (auto [size, records] : cases) {
        Decoded d = decode(Bytes(full.begin(), full.begin() + static_cast<long>(size)));
        EXPECT_FALSE(d.report.complete) << size;
        EXPECT_EQ(d.records.size(), records) << size;
    }
    EXPECT_TRUE(decode(full).report.complete);
}

TEST(DamagedChart, RecordsWithImpossibleDaysAreSkipped) {
    Bytes b = chart_with_days({1, 2, 3, 4});
    put16(b, 928, 0);
    put16(b, 928 + 128, 367);
    // 0x8001 is -32767 as a signed 16-bit day. With 0 and 367 it covers the values below, just
    // under and just over the valid 1 to 366.
    put16(b, 928 + 256, 0x8001);
    Decoded d = decode(b);
    EXPECT_EQ(d.report.skipped, 3);
    ASSERT_EQ(d.records.size(), 1u);
    EXPECT_EQ(d.records[0].day, 4);
}

TEST(DamagedChart, AbsurdDayCounts) {
    Bytes b = chart_with_days({10, 20});
    // A count no chart can have is reported through complete, and the records are then taken from
    // the file's length.
    for (int n : {-1, -32768, 367, 32767}) {
        set_count(b, n);
        Decoded d = decode(b);
        EXPECT_FALSE(d.report.complete) << n;
        EXPECT_EQ(d.records.size(), 2u) << n;  // the records the file holds
    }
    set_count(b, 366);  // more than the file holds
    EXPECT_EQ(decode(b).records.size(), 2u);
    // A believable count is obeyed, even though a second record follows in the file.
    set_count(b, 1);  // fewer: only as many as it says
    EXPECT_EQ(decode(b).records.size(), 1u);
}

TEST(DamagedChart, TextsWithoutTerminatorStayInTheirBuffers) {
    Bytes b(928, 'A');
    // Two bytes of 'A' would read as 0x4141 = 16705 days, so the count is cleared to leave the
    // texts as the matter under test.
    set_count(b, 0);
    Decoded d = decode(b);
    auto slots = goal_slots(d.g);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(text_of(*slots[i]).size(), format::GOAL_WIDTHS[i]) << i;
    // Title, password and long name each give up their last byte to a terminator. Strategy lines
    // keep all 33, because their buffer has room for the terminator after them.
    EXPECT_EQ(text_of(d.h.title).size(), 27u);
    EXPECT_EQ(text_of(d.h.password).size(), 9u);
    EXPECT_EQ(text_of(d.h.po_long).size(), 23u);
    for (auto& line : d.s) EXPECT_EQ(text_of(line).size(), 33u);
}

TEST(DamagedChart, RandomBytesStayInBounds) {
    // Run under the sanitizers (FITLEDGER_SANITIZE) to catch stray reads.
    std::mt19937 rng(1992);
    Bytes good = chart_with_days({1, 45, 100, 200, 366});
    // The generator starts from a fixed seed, so a failing round comes back on the next run.
    for (int round = 0; round < 3000; ++round) {
        Bytes b;
        switch (round % 3) {
            case 0:
                b.resize(rng() % 2000);
                for (auto& x : b) x = static_cast<std::uint8_t>(rng());
                break;
            case 1:
                b = good;
                // The sound chart is 928 + 5 * 128 = 1568 bytes, so this either cuts it short or
                // adds up to 199 bytes of 0xFF to its end.
                b.resize(rng() % (good.size() + 200), 0xFF);
                break;
            case 2:
                b = good;
                // The length stays right while up to 20 bytes change anywhere, so the count, the
                // days and the texts can be hit.
                for (int i = 0; i < 20; ++i) b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
                break;
        }
        Decoded d = decode(b);
        // A loose upper bound: the file's length in 128-byte pieces, with a partial one counted as
        // whole.
        EXPECT_LE(d.records.size(), (b.size() + 127) / 128);
        for (const DayEntry& r : d.records) {
            ASSERT_GE(r.day, 1);
            ASSERT_LE(r.day, 366);
            ASSERT_EQ(r.note.back(), 0);
        }
        // A NUL in the last place of each text buffer means that reading it as a string cannot run
        // past its end.
        for (auto* g : goal_slots(d.g)) ASSERT_EQ(g->back(), 0);
        for (auto& line : d.s) ASSERT_EQ(line.back(), 0);
        ChartDirectory dir = format::decode_directory(b);
        ASSERT_GE(dir.last_index, -1);
        ASSERT_LE(dir.last_index, 19);
        // The result is not looked at; the decoder only has to get through bytes of this length
        // and content.
        format::decode_settings(b);
    }
}
