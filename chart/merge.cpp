// Three-way merges of the chart, settings and directory records, and the
// alignment that finds a directory's charts again after deletes elsewhere.
#include "chart/merge.h"

#include <algorithm>
#include <cstring>

#include "chart/personal.h"

namespace chart::merge {
namespace {

// Floats compare by their bits, as the file holds them.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One field of the header a user can change, as one item of the merge.
struct HeaderItem {
    bool (*same)(const ChartHeader&, const ChartHeader&);
    void (*take)(ChartHeader& to, const ChartHeader& from);
};

// clang-format off
constexpr HeaderItem HEADER_ITEMS[] = {
    // The goal weight, kept in both units.
    {[](const ChartHeader& a, const ChartHeader& b) { return a.goal_lb == b.goal_lb && same_bits(a.goal_kg, b.goal_kg); },
     [](ChartHeader& to, const ChartHeader& from) { to.goal_lb = from.goal_lb; to.goal_kg = from.goal_kg; }},
    {[](const ChartHeader& a, const ChartHeader& b) { return text_of(a.password) == text_of(b.password); },
     [](ChartHeader& to, const ChartHeader& from) { to.password = from.password; }},
    {[](const ChartHeader& a, const ChartHeader& b) { return a.password_on == b.password_on; },
     [](ChartHeader& to, const ChartHeader& from) { to.password_on = from.password_on; }},
    {[](const ChartHeader& a, const ChartHeader& b) { return a.show_goals == b.show_goals; },
     [](ChartHeader& to, const ChartHeader& from) { to.show_goals = from.show_goals; }},
    // The Personal Option: its switch and its three texts go together.
    {[](const ChartHeader& a, const ChartHeader& b) {
         return a.po_defined == b.po_defined && text_of(a.po_short) == text_of(b.po_short) &&
                text_of(a.po_long) == text_of(b.po_long) && text_of(a.po_units) == text_of(b.po_units); },
     [](ChartHeader& to, const ChartHeader& from) {
         to.po_defined = from.po_defined; to.po_short = from.po_short;
         to.po_long = from.po_long; to.po_units = from.po_units; }},
};
// clang-format on

bool same_day(const DayEntry* a, const DayEntry* b) {
    if (!a || !b) return a == b;
    return format::encode_day(*a) == format::encode_day(*b);
}

std::uint64_t content_hash(format::ByteView bytes) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// What pairing two entries costs; a chart deleted and another created costs 4.
int pair_cost(const ChartKey& a, const ChartKey& b) {
    if (a.has_file && b.has_file && (a.year != b.year || a.created_as != b.created_as)) return 8;
    return (a.title != b.title) + (!a.has_file || !b.has_file || a.content != b.content);
}
constexpr int GONE_COST = 2;  // a chart deleted, or one created
}  // namespace

ChartImage decode_image(format::ByteView file, format::ReadReport* report) {
    ChartImage image;
    std::vector<DayEntry> records;
    const format::ReadReport r =
        format::decode_chart(file, image.header, image.goals, image.strategies, records);
    if (report) *report = r;
    for (const DayEntry& d : records)
        image.days[static_cast<std::size_t>(d.day)] = std::make_unique<DayEntry>(d);  // a later one wins
    // As loading leaves it, so that a chart read and one held compare alike.
    if (!image.header.po_defined) set_text(image.header.po_units, DEFAULT_PO_UNITS);
    image.header.day_count = static_cast<std::int16_t>(count_records(image.days));
    return image;
}

format::Bytes encode_image(const ChartImage& image) {
    return format::encode_chart(image.header, image.goals, image.strategies, image.days);
}

bool same_chart(format::ByteView a, format::ByteView b) {
    const ChartHeader ha = format::decode_header(a.first(std::min(a.size(), format::HEADER_BYTES)));
    const ChartHeader hb = format::decode_header(b.first(std::min(b.size(), format::HEADER_BYTES)));
    return ha.year == hb.year && text_of(ha.title) == text_of(hb.title);
}

ChartMerge merge_chart(const ChartImage& base, const ChartImage& ours, const ChartImage& theirs) {
    ChartMerge m;
    ChartImage& r = m.merged;
    // Each item from theirs where ours is as it was read; otherwise ours (also
    // when both changed it).
    r.header = ours.header;
    for (const HeaderItem& item : HEADER_ITEMS)
        if (item.same(ours.header, base.header)) item.take(r.header, theirs.header);

    const auto base_goals = goal_slots(base.goals), our_goals = goal_slots(ours.goals),
               their_goals = goal_slots(theirs.goals);
    auto merged_goals = goal_slots(r.goals);
    for (std::size_t i = 0; i < merged_goals.size(); ++i)
        *merged_goals[i] =
            text_of(*our_goals[i]) == text_of(*base_goals[i]) ? *their_goals[i] : *our_goals[i];

    for (std::size_t i = 0; i < r.strategies.size(); ++i)
        r.strategies[i] = text_of(ours.strategies[i]) == text_of(base.strategies[i]) ? theirs.strategies[i]
                                                                                     : ours.strategies[i];

    for (int day = 1; day <= MAX_DAY; ++day) {
        const DayEntry *b = base.days[day].get(), *o = ours.days[day].get(), *t = theirs.days[day].get();
        const DayEntry* kept = same_day(o, b) ? t : o;
        if (!same_day(o, b) && !same_day(t, b) && !same_day(o, t) && t) m.theirs_aside.push_back(*t);
        if (kept) r.days[day] = std::make_unique<DayEntry>(*kept);
    }
    r.header.day_count = static_cast<std::int16_t>(count_records(r.days));
    compute_stats(r.header, r.days);
    m.theirs_header = theirs.header;
    return m;
}

SystemSettings merge_settings(const SystemSettings& base, const SystemSettings& ours,
                              const SystemSettings& theirs) {
    SystemSettings out = ours;
    auto field = [&](auto SystemSettings::*f) {
        if (ours.*f == base.*f) out.*f = theirs.*f;
    };
    field(&SystemSettings::current_chart);
    field(&SystemSettings::graph_measures);
    field(&SystemSettings::distance_english);
    field(&SystemSettings::weight_english);
    field(&SystemSettings::date_intl);
    field(&SystemSettings::data_path);
    field(&SystemSettings::graph_grid);
    field(&SystemSettings::chart_default_day);
    field(&SystemSettings::graph_default);
    field(&SystemSettings::graph_scale);
    return out;
}

ChartKey chart_key(const std::string& title, const std::optional<format::Bytes>& file) {
    ChartKey k;
    k.title = title;
    if (!file) return k;
    k.has_file = true;
    k.content = content_hash(*file);
    const ChartHeader h =
        format::decode_header(format::ByteView(*file).first(std::min(file->size(), format::HEADER_BYTES)));
    k.year = h.year;
    k.created_as = text_of(h.title);
    return k;
}

std::vector<int> align_charts(std::span<const ChartKey> before, std::span<const ChartKey> after) {
    const std::size_t b = before.size(), a = after.size();
    // cost[i][j]: the cheapest way from before[i..] to after[j..]; what is left
    // of `after` once `before` is used up was created there.
    std::vector<std::vector<int>> cost(b + 1, std::vector<int>(a + 1, 0));
    for (std::size_t j = 0; j <= a; ++j) cost[b][j] = GONE_COST * static_cast<int>(a - j);
    for (std::size_t i = b; i-- > 0;) {
        for (std::size_t j = a + 1; j-- > 0;) {
            int best = GONE_COST + cost[i + 1][j];
            if (j < a) best = std::min(best, pair_cost(before[i], after[j]) + cost[i + 1][j + 1]);
            cost[i][j] = best;
        }
    }
    std::vector<int> where(b, -1);
    std::size_t j = 0;
    for (std::size_t i = 0; i < b; ++i) {
        // A pair where it is as cheap as a delete: the chart stays.
        if (j < a && pair_cost(before[i], after[j]) + cost[i + 1][j + 1] == cost[i][j]) {
            where[i] = static_cast<int>(j++);
        }
    }
    return where;
}
}  // namespace chart::merge
