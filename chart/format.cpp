// Byte images of the chart, settings and directory files. Each record's layout
// is written once, as a list of (offset, field) visits that the encoder and the
// decoder share; values are little-endian, floats IEEE single.
#include "chart/format.h"

#include <algorithm>
#include <cstring>

namespace chart::format {
namespace {

// Writes fields into a byte image.
struct Encoder {
    // Only a start pointer is held and no size is checked, so the buffer must cover the largest
    // offset a layout visits.
    std::uint8_t* p;
    void u8(std::size_t at, const std::uint8_t& v) { p[at] = v; }
    void u16(std::size_t at, const std::uint16_t& v) {
        // Low byte first: 0x1234 is stored as 0x34, then 0x12.
        p[at] = static_cast<std::uint8_t>(v);
        p[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void i16(std::size_t at, const std::int16_t& v) { u16(at, static_cast<std::uint16_t>(v)); }
    void u32(std::size_t at, const std::uint32_t& v) {
        for (int i = 0; i < 4; ++i) p[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void f32(std::size_t at, const float& v) {
        std::uint32_t bits;
        // Copying the bits keeps the float's exact pattern; a numeric conversion would round it.
        std::memcpy(&bits, &v, sizeof bits);
        u32(at, bits);
    }
    // The text up to its terminator, then zeros up to the slot width.
    template <std::size_t N>
    void text(std::size_t at, const std::array<char, N>& a, std::size_t width = N) {
        // The scan stops at the slot width, the array's end or the terminator, whichever comes
        // first. Testing n < N before a[n] keeps it inside an array that has no terminator.
        std::size_t n = 0;
        while (n < width && n < N && a[n]) ++n;
        std::memcpy(p + at, a.data(), n);
        std::memset(p + at + n, 0, width - n);
    }
    template <std::size_t N>
    void raw(std::size_t at, const std::array<std::uint8_t, N>& a) {
        std::memcpy(p + at, a.data(), N);
    }
};

// Reads fields from a complete byte image.
struct Decoder {
    // No length is kept here, so callers hand over an image already filled up to its full size.
    const std::uint8_t* p;
    void u8(std::size_t at, std::uint8_t& v) { v = p[at]; }
    // Both bytes are promoted to int before the shift, so the high byte survives: 0x34, 0x12 give
    // 0x1234.
    void u16(std::size_t at, std::uint16_t& v) { v = static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8)); }
    void i16(std::size_t at, std::int16_t& v) {
        std::uint16_t u;
        u16(at, u);
        v = static_cast<std::int16_t>(u);
    }
    void u32(std::size_t at, std::uint32_t& v) {
        v = 0;
        // The cast comes before the shift because a byte of 0x80 or more moved up 24 bits would
        // not fit a signed int.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[at + i]) << (8 * i);
    }
    void f32(std::size_t at, float& v) {
        std::uint32_t bits;
        u32(at, bits);
        std::memcpy(&v, &bits, sizeof v);
    }
    // The slot's bytes; the buffer always keeps a terminator in its last place
    // (and right after a slot narrower than the buffer).
    template <std::size_t N>
    void text(std::size_t at, std::array<char, N>& a, std::size_t width = N) {
        // Clearing first removes whatever the buffer held beyond a slot narrower than it.
        a.fill(0);
        std::memcpy(a.data(), p + at, std::min(width, N));
        a[std::min(width, N - 1)] = 0;
    }
    template <std::size_t N>
    void raw(std::size_t at, std::array<std::uint8_t, N>& a) {
        std::memcpy(a.data(), p + at, N);
    }
};

// The layouts. D is the record, const for encoding.
template <class Io, class D>
void day_layout(Io& io, D& d) {
    // Offsets are packed without padding, as the float at 6 shows, so the record cannot be copied
    // as a struct. Changing an offset here moves the field for reading and writing alike.
    io.i16(0, d.day);
    io.i16(2, d.month);
    io.i16(4, d.mday);
    io.f32(6, d.weight_kg);
    io.u16(10, d.weight_lb);
    io.u16(12, d.ex1_time);
    io.f32(14, d.ex1_dist);
    io.f32(18, d.ex1_dist_m);
    io.f32(22, d.ex1_points);
    io.i16(26, d.ex1_code);
    io.u32(28, d.strategies);
    io.i16(32, d.activity);
    // The slot is as wide as the array itself, so the array's size in the model is part of the
    // file layout: these 40 bytes end at 74, where the next field starts.
    io.text(34, d.note);
    io.raw(74, d.reserved);
    io.f32(84, d.ex1_rate);
    io.f32(88, d.ex2_rate);
    io.f32(92, d.ex3_rate);
    io.i16(96, d.ex2_code);
    io.u16(98, d.ex2_time);
    io.f32(100, d.ex2_dist);
    io.f32(104, d.ex2_dist_m);
    io.f32(108, d.ex2_points);
    io.i16(112, d.ex3_code);
    io.u16(114, d.ex3_time);
    io.f32(116, d.ex3_dist);
    io.f32(120, d.ex3_dist_m);
    io.f32(124, d.ex3_points);
}

template <class Io, class H>
void header_layout(Io& io, H& h) {
    io.f32(0, h.format_version);
    io.i16(4, h.year);
    io.u16(6, h.goal_lb);
    io.f32(8, h.goal_kg);
    io.text(12, h.title);
    io.text(40, h.password);
    io.i16(50, h.day_count);
    io.i16(52, h.min_lb);
    io.i16(54, h.max_lb);
    io.f32(56, h.min_kg);
    io.f32(60, h.max_kg);
    io.i16(64, h.reserved_64);
    io.f32(66, h.reserved_66);
    io.u8(70, h.leap_year);
    io.u8(71, h.reserved_71);
    io.i16(72, h.days_in_year);
    io.text(74, h.po_short);
    io.text(84, h.po_units);
    io.u8(94, h.show_goals);
    io.u8(95, h.password_on);
    io.u8(96, h.po_defined);
    io.text(97, h.po_long);
    io.raw(121, h.reserved_121);
}

template <class Io, class S>
void settings_layout(Io& io, S& s) {
    io.i16(0, s.current_chart);
    io.u8(2, s.graph_measures);
    io.u8(3, s.distance_english);
    io.u8(4, s.weight_english);
    io.u8(5, s.date_intl);
    io.text(6, s.data_path);
    io.u8(56, s.graph_grid);
    io.raw(57, s.reserved_57);
    io.i16(68, s.chart_default_day);
    io.i16(70, s.graph_default);
    io.i16(72, s.graph_scale);
    io.raw(74, s.reserved_74);
}

template <class Io, class C>
void directory_layout(Io& io, C& c) {
    // Titles lie 28 bytes apart, and twenty of them end at 560, where last_index follows and
    // completes the 562 bytes.
    for (std::size_t i = 0; i < c.titles.size(); ++i) io.text(i * 28, c.titles[i]);
    io.i16(560, c.last_index);
}

template <std::size_t Size, class R, class Layout>
Bytes encode_with(const R& r, Layout layout) {
    // Starting from zeros means a byte that no visit writes has a fixed value in the file.
    Bytes out(Size, 0);
    Encoder e{out.data()};
    layout(e, r);
    return out;
}

// Missing bytes at the end of `bytes` come from the image of a fresh record.
template <std::size_t Size, class R, class Layout>
R decode_with(ByteView bytes, Layout layout) {
    // For a 100-byte day record, bytes 100 to 127 stay as a fresh record encodes them. The decoder
    // then always sees Size bytes and needs no length checks.
    Bytes image = encode_with<Size>(R{}, layout);
    // Input beyond Size is ignored.
    std::copy_n(bytes.begin(), std::min(bytes.size(), Size), image.begin());
    R r{};
    Decoder d{image.data()};
    layout(d, r);
    return r;
}

// A function template cannot be passed as an argument, but a generic lambda can. Its auto&
// parameters accept a const record with an Encoder and a writable one with a Decoder.
constexpr auto DAY = [](auto& io, auto& r) { day_layout(io, r); };
constexpr auto HEADER = [](auto& io, auto& r) { header_layout(io, r); };
constexpr auto SETTINGS = [](auto& io, auto& r) { settings_layout(io, r); };
constexpr auto DIRECTORY = [](auto& io, auto& r) { directory_layout(io, r); };

// The bytes of the file from `at`, at most `width` of them (fewer near its end).
ByteView part(ByteView file, std::size_t at, std::size_t width) {
    // Without this test the subtraction below would wrap for an offset past the end.
    if (at >= file.size()) return {};
    // In a 700-byte file, 33 bytes asked for at 697 yield 3.
    return file.subspan(at, std::min(width, file.size() - at));
}

void decode_goals(ByteView file, GoalTexts& goals) {
    auto slots = goal_slots(goals);
    std::size_t at = GOALS_AT;
    // The slots must come in the order of GOAL_WIDTHS. The widths add up to 536, so the walk from
    // 128 ends at 664, where the strategy lines begin.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        ByteView b = part(file, at, GOAL_WIDTHS[i]);
        // 68 bytes hold the widest slot, 67; a wider entry in GOAL_WIDTHS needs a larger array
        // here.
        std::array<std::uint8_t, 68> slot{};  // a slot missing from the file reads as empty
        std::copy(b.begin(), b.end(), slot.begin());
        Decoder{slot.data()}.text(0, *slots[i], GOAL_WIDTHS[i]);
        at += GOAL_WIDTHS[i];
    }
}

// `out` is the start of the whole chart image, not of the goal area, because the offsets count
// from GOALS_AT.
void encode_goals(const GoalTexts& goals, std::uint8_t* out) {
    Encoder e{out};
    auto slots = goal_slots(goals);
    std::size_t at = GOALS_AT;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        e.text(at, *slots[i], GOAL_WIDTHS[i]);
        at += GOAL_WIDTHS[i];
    }
}
}  // namespace

Bytes encode_day(const DayEntry& d) { return encode_with<DAY_BYTES>(d, DAY); }
Bytes encode_header(const ChartHeader& h) { return encode_with<HEADER_BYTES>(h, HEADER); }
Bytes encode_settings(const SystemSettings& s) { return encode_with<SETTINGS_BYTES>(s, SETTINGS); }
Bytes encode_directory(const ChartDirectory& d) { return encode_with<DIRECTORY_BYTES>(d, DIRECTORY); }

DayEntry decode_day(ByteView b) { return decode_with<DAY_BYTES, DayEntry>(b, DAY); }
ChartHeader decode_header(ByteView b) { return decode_with<HEADER_BYTES, ChartHeader>(b, HEADER); }
SystemSettings decode_settings(ByteView b) {
    SystemSettings s = decode_with<SETTINGS_BYTES, SystemSettings>(b, SETTINGS);
    // The options pick texts and graph settings by value: one outside its
    // values (a damaged file) takes its first-run value.
    const SystemSettings first;
    // The generic parameters let one check serve both the byte and the 16-bit fields.
    auto keep_in = [](auto& v, int lo, int hi, auto fallback) {
        if (v < lo || v > hi) v = fallback;
    };
    keep_in(s.graph_measures, 0, 2, first.graph_measures);
    keep_in(s.distance_english, 0, 1, first.distance_english);
    keep_in(s.weight_english, 0, 1, first.weight_english);
    keep_in(s.date_intl, 0, 1, first.date_intl);
    keep_in(s.graph_grid, 0, 1, first.graph_grid);
    // Here -1 is a valid choice, unlike in the other options.
    keep_in(s.chart_default_day, -1, 1, first.chart_default_day);
    keep_in(s.graph_default, 0, 2, first.graph_default);
    keep_in(s.graph_scale, 0, 2, first.graph_scale);
    return s;
}
ChartDirectory decode_directory(ByteView b) {
    // The stored index may be any 16-bit value: -5 becomes -1, which stands for an empty
    // directory, and 300 becomes MAX_CHARTS - 1.
    ChartDirectory d = decode_with<DIRECTORY_BYTES, ChartDirectory>(b, DIRECTORY);
    // Code walking the titles relies on this range.
    d.last_index = static_cast<std::int16_t>(std::clamp<int>(d.last_index, -1, MAX_CHARTS - 1));
    return d;
}

Bytes encode_chart(const ChartHeader& h, const GoalTexts& goals, const StrategyLines& strategies,
                   const DayTable& days) {
    // This count sizes the buffer, so it must equal the number of filled slots the loop below
    // writes; three records give 928 + 3 * 128 = 1312 bytes.
    int count = count_records(days);
    Bytes out(RECORDS_AT + DAY_BYTES * static_cast<std::size_t>(count), 0);
    // The count goes into a copy, leaving the caller's header as it was.
    ChartHeader written = h;
    written.day_count = static_cast<std::int16_t>(count);
    Bytes head = encode_header(written);
    std::copy(head.begin(), head.end(), out.begin());
    encode_goals(goals, out.data());
    Encoder e{out.data()};
    // Eight lines of 33 bytes run from 664 to 928, right up to the first record.
    for (std::size_t i = 0; i < strategies.size(); ++i)
        e.text(STRATEGIES_AT + i * STRATEGY_BYTES, strategies[i], STRATEGY_BYTES);
    std::size_t at = RECORDS_AT;
    for (int day = 1; day <= MAX_DAY; ++day) {
        // Days without an entry take no space, so a record's place in the file does not tell its
        // day; only its day field does.
        if (!days[day]) continue;
        Encoder record{out.data() + at};
        day_layout(record, *days[day]);
        at += DAY_BYTES;
    }
    return out;
}

ReadReport decode_chart_head(ByteView file, ChartHeader& h, GoalTexts& goals) {
    ReadReport report;
    // A short file is reported but still decoded, with defaults filling the gap.
    if (file.size() < RECORDS_AT) report.complete = false;
    h = decode_header(part(file, 0, HEADER_BYTES));
    // This must follow the decoding, since it replaces the leap_year and days_in_year just read
    // from the file.
    set_year_fields(h);
    decode_goals(file, goals);
    return report;
}

ReadReport decode_chart(ByteView file, ChartHeader& h, GoalTexts& goals, StrategyLines& strategies,
                        std::vector<DayEntry>& records) {
    ReadReport report = decode_chart_head(file, h, goals);

    for (std::size_t i = 0; i < strategies.size(); ++i) {
        ByteView b = part(file, STRATEGIES_AT + i * STRATEGY_BYTES, STRATEGY_BYTES);
        // A line missing from a short file copies nothing, so the buffer keeps the text the caller
        // passed in.
        std::copy(b.begin(), b.end(), strategies[i].begin());
        strategies[i].back() = 0;
    }

    // The size test keeps the unsigned subtraction from wrapping on a file shorter than 928 bytes.
    std::size_t held = file.size() > RECORDS_AT ? file.size() - RECORDS_AT : 0;
    // With 300 bytes held, (300 + 127) / 128 gives 3: two whole records and one of 44 bytes.
    std::size_t in_file = (held + DAY_BYTES - 1) / DAY_BYTES;  // a cut-off last record counts
    std::size_t wanted = in_file;
    if (h.day_count >= 0 && h.day_count <= MAX_DAY) {
        // A count of 5 over those 300 bytes needs 640, so the report is incomplete and three
        // records are read.
        wanted = static_cast<std::size_t>(h.day_count);
        if (held < wanted * DAY_BYTES) report.complete = false;
    } else {
        report.complete = false;
    }
    records.clear();
    records.reserve(std::min(wanted, in_file));
    // Bytes after the counted records are left unread, such as the second chart file that follows
    // in a recovery file.
    for (std::size_t i = 0; i < std::min(wanted, in_file); ++i) {
        DayEntry d = decode_day(part(file, RECORDS_AT + i * DAY_BYTES, DAY_BYTES));
        // Callers index the day table with this value, so a record outside the range must not get
        // through. Skipping one leaves `complete` alone, and two records of the same day are both
        // kept.
        if (d.day < 1 || d.day > MAX_DAY) {
            ++report.skipped;
            continue;
        }
        records.push_back(d);
    }
    return report;
}
}  // namespace chart::format
