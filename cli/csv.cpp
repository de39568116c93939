// Writing a chart's days as CSV and reading them back, with every row checked
// against the limits the program's own entry fields keep.
#include "cli/csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "chart/calendar.h"
#include "exercise/catalogue.h"
#include "exercise/points.h"
#include "platform/cp437.h"

namespace cli::csv {
namespace {
using exercise::Measures;

// Turns a chart's day table into CSV text and turns such text back into days. Writing goes day by
// day through entry_fields and add_row. Reading takes the text in pieces: RecordReader splits it
// into records and hands each to CsvImport, which takes the first as the header and the later ones
// as days through RowReader. Faults are gathered as "line N" messages, and a day joins the result
// only when its row has none. Pieces are fed in file order and finish comes last, since it handles
// a final row without a line end and sets the year.
constexpr int ENTRIES = 3;
// The position is the stored number less one: Comatose is 1 and Super Star is 5, while 0 stands
// for no activity. Changing the order would change the meaning of charts already saved.
constexpr const char* ACTIVITY_NAMES[] = {"Comatose", "Slacker", "Active", "In Training", "Super Star"};
// Stands in for a Personal Option without a name of its own. kind_name writes it and kind_code
// recognises it, so an unnamed option survives export and import.
constexpr std::string_view DEFAULT_PERSONAL = "<Personal Option>";
// The leading blank belongs to the written form. When reading, name_key trims it away and leaves
// "(personal option)" to compare with.
constexpr std::string_view PERSONAL_SUFFIX = " (Personal Option)";
// Both limits count code page 437 bytes, after conversion. An "é" takes two bytes in UTF-8 but
// counts as one here.
constexpr std::size_t NOTE_LEN = 39, PERSONAL_NAME_LEN = 23;

// The conversion factors of the entry dialogs, and the field limits they keep.
using chart::KG_PER_LB, chart::LB_PER_KG, chart::KM_PER_MILE, chart::MILES_PER_KM, chart::M_PER_YARD,
    chart::YARDS_PER_M;
using chart::MIN_WEIGHT_LB, chart::MAX_WEIGHT_LB, chart::MIN_WEIGHT_KG, chart::MAX_WEIGHT_KG;
constexpr double YARDS_PER_MILE = 1760;

// The per-entry columns and their stems, in order.
enum class EntryColumn { Kind, Duration, Miles, Km, Rate, Elevation, Units, Points, Calories };
// Indexed by EntryColumn, so the names must stand in the order of the enum. The assertion below
// compares only the number of names and would not notice two that were swapped.
constexpr const char* ENTRY_COLUMNS[] = {"kind",      "duration", "miles",  "km",      "rate",
                                         "elevation", "units",    "points", "calories"};
constexpr int ENTRY_COLUMN_COUNT = 9;
static_assert(std::size(ENTRY_COLUMNS) == ENTRY_COLUMN_COUNT);
constexpr int FIRST_ENTRY_COLUMN = 13;  // date, 2 weights, activity, note, 8 strategies

// The cast checks nothing, so k must lie from 0 to ENTRY_COLUMN_COUNT - 1, as it does in the loops
// here.
constexpr EntryColumn column_at(int k) { return static_cast<EntryColumn>(k); }
constexpr int column_index(EntryColumn c) { return static_cast<int>(c); }

// Entries count from 1, as in the chart calls: entry 2 and Miles give "ex2_miles". Writer and
// reader both take their names from here, so they cannot drift apart.
std::string entry_column(int entry, EntryColumn column) {
    return "ex" + std::to_string(entry) + "_" + ENTRY_COLUMNS[column_index(column)];
}

// One exercise entry's fields, in column order.
struct EntryFields {
    // A field nobody sets stays an empty string and so becomes an empty cell, which keeps the
    // later columns in place.
    std::array<std::string, ENTRY_COLUMN_COUNT> text;
    std::string& operator[](EntryColumn c) { return text[static_cast<std::size_t>(column_index(c))]; }
};

// The shortest fixed-point text that reads back as the same value.
template <typename T>
std::string exact(T v) {
    char buf[128];
    // Without a precision, to_chars gives the fewest digits that restore a value of exactly this
    // type. A float 0.1 gives "0.1"; widened to double first it would give 0.10000000149011612.
    // Fixed form matters because measure accepts no exponent.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}
template <typename T>
std::string unless_zero(T v) {
    // A zero measure counts as not recorded and leaves its cell empty; the reader turns an empty
    // cell back into zero.
    return v == 0 ? std::string() : exact(v);
}

// `stored` / `per_unit` in the fewest decimals from which `stored` comes back
// exactly (the text times `per_unit`, rounded to single precision): Swimming's
// yards and metres as miles and kilometres.
std::string scaled(float stored, double per_unit) {
    if (stored == 0) return {};
    const double v = stored / per_unit;
    // Tries one more decimal each time until the text restores the stored number. For 440 yards at
    // 1760 a mile, "0" gives 0 and "0.2" gives 352, but "0.25" gives 440 and is returned.
    for (int decimals = 0; decimals <= 20; ++decimals) {
        char buf[128];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        double back = 0;
        std::from_chars(buf, r.ptr, back, std::chars_format::fixed);
        // The comparison is made in single precision because that is how the entry keeps the
        // distance, and read_entry repeats the same multiplication and rounding. Comparing as
        // double would ask for digits that the entry cannot hold.
        if (static_cast<float>(back * per_unit) == stored) return std::string(buf, r.ptr);
    }
    return exact(v);
}

std::string trim(std::string_view s) {
    std::size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    // Text of blanks only has no first character to keep, and substr from npos would throw, so it
    // is answered separately. Line breaks are not trimmed.
    return a == std::string_view::npos ? std::string() : std::string(s.substr(a, b - a + 1));
}

}  // namespace

// Gives the form in which names are compared: outer blanks gone, runs of blanks and tabs made one
// blank, ASCII capitals made small. "  In   Training " becomes "in training".
std::string name_key(std::string_view s) {
    std::string out;
    for (char c : trim(s)) {
        if (c == ' ' || c == '\t') {
            // There is a last character to look at because trim has removed leading blanks, so the
            // first character reaches the other branch.
            if (out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
    }
    return out;
}

namespace {

std::string kind_text(const chart::ChartHeader& h, int code) {
    return kind_name(code, h.po_defined ? chart::text_of(h.po_long) : std::string());
}

// The hours are not padded, and the largest 16-bit value, 65535 seconds, gives "18:12:15".
// parse_duration has the same upper limit.
std::string duration(std::uint16_t seconds) {
    int h, m, s;
    chart::split_duration(seconds, h, m, s);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", h, m, s);
    return buf;
}

// The note without the blanks its field may have filled it up with.
std::string note_text(const chart::DayEntry& d) {
    std::string n = chart::text_of(d.note);
    // For a note of blanks only the search gives npos, and npos + 1 wraps to 0, so the whole note
    // is erased. Blanks at the front stay.
    n.erase(n.find_last_not_of(' ') + 1);
    return cp437_to_utf8(n);
}

// Appends nine cells whatever the entry holds. An entry without a valid kind gives nine empty
// ones, so the cells of the next entry still fall under their own headings.
void entry_fields(const chart::ChartHeader& h, const chart::ExerciseEntry& e, std::vector<std::string>& row) {
    using C = EntryColumn;
    EntryFields f;
    if (exercise::valid_code(e.code)) {
        f[C::Kind] = kind_text(h, e.code);
        f[C::Duration] = duration(e.time);
        // The kind decides what the stored numbers mean: dist is miles, yards, a grade in percent
        // or the user's own units. Each case must match the one in read_entry, or a value would
        // come back under another meaning.
        switch (exercise::measures(e.code)) {
            case Measures::Miles:
                // Both units are written as stored. Working one out from the other could change
                // its last digit in a file that is read back.
                f[C::Miles] = unless_zero(e.dist);
                f[C::Km] = unless_zero(e.dist_m);
                break;
            case Measures::Yards:  // kept in yards and metres
                f[C::Miles] = scaled(e.dist, YARDS_PER_MILE);
                f[C::Km] = scaled(e.dist_m, 1000);
                break;
            case Measures::SpeedElevation:
                f[C::Rate] = unless_zero(e.rate);
                f[C::Elevation] = unless_zero(e.dist);
                break;
            case Measures::Holes:
            case Measures::Steps:
            case Measures::RoundTrips: f[C::Rate] = unless_zero(e.rate); break;
            case Measures::OwnUnits: f[C::Units] = unless_zero(e.dist); break;
            case Measures::None: break;
        }
        // Points are written even when they are 0. An empty cell would make read_entry compute
        // them, and a stored 0 could come back as another number.
        f[C::Points] = exact(e.points);
        f[C::Calories] = std::to_string(exercise::calories_from_points(e.points));
    }
    row.insert(row.end(), f.text.begin(), f.text.end());
}

// ---- reading ---------------------------------------------------------------

std::optional<int> whole(const std::string& s) {
    // Accepts a minus sign but no plus, blank or decimal point, and a number too large for int is
    // refused. The check of the end pointer rejects "12x", which from_chars would otherwise read
    // as 12. Ranges are the caller's business.
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A value of type T (float: it reads back exactly as written), checked against
// [lo, hi] with a hair of tolerance for limits that are themselves conversions.
template <typename T>
std::optional<T> measure(const std::string& s, double lo, double hi) {
    T v = 0;
    // Fixed form stops at an exponent, so "1e3" leaves characters over and is refused. from_chars
    // does accept "inf" and "nan", hence the test for a finite value.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    // Only the upper limit is widened, by a millionth: a limit of 100 lets 100.0001 through. A
    // limit of 0 at the bottom stays exact, so negative values are refused.
    if (v < lo || v > hi * (1 + 1e-6)) return std::nullopt;
    return v;
}

std::string limits_text(double lo, double hi) { return exact(lo) + " to " + exact(hi); }

// Reads the fields of one record by column name and gathers everything wrong with it. It holds
// references only, so the columns, the record and the error list must outlive it. One failure
// marks the whole row bad, yet reading may go on so that the user sees further faults in the same
// pass.
struct RowReader {
    const std::map<std::string, int>& columns;
    const Record& record;
    std::vector<std::string>& errors;
    bool bad = false;

    // The field as written; get() without the blanks around it.
    std::string raw(const std::string& column) const {
        // A column the header lacks reads like an empty cell, which is what makes the columns
        // other than the date optional. The index is within the record because take_row compares
        // the number of fields with the header first.
        auto it = columns.find(column);
        return it == columns.end() ? std::string() : record.fields[static_cast<std::size_t>(it->second)];
    }
    std::string get(const std::string& column) const { return trim(raw(column)); }
    void fail(const std::string& what) {
        // The line is the one on which the record starts, even when a quoted field carries it over
        // several lines.
        errors.push_back("line " + std::to_string(record.line) + ": " + what);
        bad = true;
    }
    // A measure within limits; nothing when the column is empty or wrong (then
    // the row is bad and says why).
    template <typename T = float>
    std::optional<T> checked(const std::string& column, double lo, double hi, const char* what) {
        std::string s = get(column);
        if (s.empty()) return std::nullopt;
        std::optional<T> v = measure<T>(s, lo, hi);
        if (!v) fail(column + " \"" + s + "\" is not " + what + " from " + limits_text(lo, hi));
        return v;
    }
    float value(const std::string& column, double lo, double hi, const char* what) {
        // Gives 0 for an empty cell and for a wrong one. The two stay apart through bad, which
        // keeps a row with a wrong cell out of the result.
        return checked(column, lo, hi, what).value_or(0.0f);
    }
    int count(const std::string& column, int lo, int hi, const char* what) {
        std::string s = get(column);
        if (s.empty()) return 0;
        // Whole numbers only, so "12.5" is refused here although checked would take it. As with
        // value, an empty or wrong cell gives 0.
        std::optional<int> v = whole(s);
        if (!v || *v < lo || *v > hi) {
            fail(column + " \"" + s + "\" is not " + what + " from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
            return 0;
        }
        return *v;
    }
};

bool parse_date(const std::string& s, int& year, int& month, int& mday) {
    // Looks only at the shape, four, two and two characters between dashes. read_row checks the
    // year's range and the calendar, and the outputs are set only on success.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    auto y = whole(s.substr(0, 4)), m = whole(s.substr(5, 2)), d = whole(s.substr(8, 2));
    if (!y || !m || !d) return false;
    year = *y, month = *m, mday = *d;
    return true;
}

std::optional<std::uint16_t> parse_duration(const std::string& s) {
    // Finds the two colons; text with fewer or more of them is refused.
    std::size_t a = s.find(':'), b = a == std::string::npos ? a : s.find(':', a + 1);
    if (b == std::string::npos || s.find(':', b + 1) != std::string::npos) return std::nullopt;
    auto h = whole(s.substr(0, a)), m = whole(s.substr(a + 1, b - a - 1)), sec = whole(s.substr(b + 1));
    // Minutes and seconds need two characters each, so "1:05:00" passes and "1:5:00" does not. The
    // hours may have one digit or more.
    if (!h || !m || !sec || b - a - 1 != 2 || s.size() - b - 1 != 2) return std::nullopt;
    if (*h < 0 || *m < 0 || *m > 59 || *sec < 0 || *sec > 59) return std::nullopt;
    long total = *h * 3600L + *m * 60L + *sec;
    // The entry keeps its time in 16 bits. 18:12:15 is 65535 and still fits; 18:12:16 would wrap
    // round to 0.
    if (total > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(total);
}

}  // namespace

// Returns the code of the kind, or 0 when the text names none. personal is filled only for a
// Personal Option with a name of its own; the plain "<Personal Option>" leaves it untouched.
int kind_code(const std::string& text, std::string& personal) {
    std::string key = name_key(text);
    if (key == name_key(DEFAULT_PERSONAL)) return exercise::PERSONAL_CODE;
    std::string suffix = name_key(PERSONAL_SUFFIX);
    // The key must be longer than the suffix, so that a name stands before it. The suffix alone
    // goes on to the comparison with the catalogue.
    if (key.size() > suffix.size() && key.ends_with(suffix)) {
        std::string t = trim(text);
        // Cuts the text as written, not the key, so the user's capitals survive. The last
        // parenthesis is the one to cut at: "Rowing (home) (Personal Option)" gives "Rowing
        // (home)".
        personal = trim(t.substr(0, t.rfind('(')));
        return personal.empty() ? 0 : exercise::PERSONAL_CODE;
    }
    for (int code = 1; code <= exercise::KIND_COUNT; ++code)
        if (code != exercise::PERSONAL_CODE && key == name_key(exercise::find_kind(code)->name)) return code;
    return 0;
}

namespace {
// The kind comes first because it decides which columns may be filled, and the points come last
// because they may be computed from the time and measures. A wrong kind ends the entry at once,
// while a wrong duration or measure lets the other columns be checked too.
void read_entry(RowReader& r, int n, chart::DayEntry& d, ImportData& data) {
    using C = EntryColumn;
    auto col = [n](EntryColumn c) { return entry_column(n, c); };
    std::string kind = r.get(col(C::Kind));
    if (kind.empty()) {
        // An empty kind means no entry, so the columns after it must be empty as well. The first
        // filled one is reported, since a value without a kind would otherwise vanish silently.
        for (int k = column_index(C::Duration); k < ENTRY_COLUMN_COUNT; ++k)
            if (!r.get(col(column_at(k))).empty()) {
                r.fail(col(column_at(k)) + " is given for an exercise entry without a kind");
                return;
            }
        return;
    }
    std::string personal;
    chart::ExerciseEntry e;
    e.code = static_cast<std::int16_t>(kind_code(kind, personal));
    if (e.code == 0) return r.fail(col(C::Kind) + " \"" + kind + "\" is no kind of exercise");
    if (!personal.empty()) {
        std::string cp;
        if (!utf8_to_cp437(personal, cp) || cp.size() > PERSONAL_NAME_LEN)
            return r.fail(col(C::Kind) + ": a Personal Option name has at most 23 characters");
        // The name is remembered across the entries and rows of the whole file, as a chart holds
        // one. The comparison is exact, capitals included.
        if (!data.personal_name.empty() && data.personal_name != cp)
            return r.fail(col(C::Kind) + ": a chart has one Personal Option, here \"" +
                          cp437_to_utf8(data.personal_name) + "\"");
        data.personal_name = cp;
    }
    if (std::string t = r.get(col(C::Duration)); !t.empty()) {
        std::optional<std::uint16_t> s = parse_duration(t);
        if (!s) r.fail(col(C::Duration) + " \"" + t + "\" is not h:mm:ss up to 18:12:15");
        else e.time = *s;
    }
    const Measures m = exercise::measures(e.code);
    const std::string name = exercise::plain_name(exercise::find_kind(e.code)->name);
    // A column the kind has no field for cannot hold a value.
    auto unused = [&](std::initializer_list<EntryColumn> columns) {
        // Reports each filled column that the kind cannot store. Ignoring them would drop the
        // user's numbers without a word.
        for (EntryColumn c : columns)
            if (!r.get(col(c)).empty()) r.fail(col(c) + " is given, but " + name + " has no such measure");
    };
    switch (m) {
        case Measures::Miles: {
            // Given in one unit only, the other follows as the dialog derives it.
            unused({C::Rate, C::Elevation, C::Units});
            auto mi = r.checked(col(C::Miles), 0, 100, "a distance in miles");
            auto km = r.checked(col(C::Km), 0, 100 * KM_PER_MILE, "a distance in kilometres");
            // A distance given in both units is kept as written, without comparing the two, so an
            // exported pair returns unchanged. With only one given, the other is worked out from
            // it; with neither, both are 0.
            e.dist = mi ? *mi : km ? static_cast<float>(*km * MILES_PER_KM) : 0;
            e.dist_m = km ? *km : mi ? static_cast<float>(*mi * KM_PER_MILE) : 0;
            break;
        }
        case Measures::Yards: {
            // Swimming is kept in yards and metres; the columns give miles and
            // kilometres, written exactly enough to come back unchanged.
            unused({C::Rate, C::Elevation, C::Units});
            // Read as double so that rounding to single precision happens once, after the
            // multiplication, just as scaled tried it out. The upper limit is 3000 yards, about
            // 1.7 miles.
            auto mi = r.checked<double>(col(C::Miles), 0, 3000 / YARDS_PER_MILE, "a distance in miles");
            auto km = r.checked<double>(col(C::Km), 0, 3000 * M_PER_YARD / 1000, "a distance in kilometres");
            // 0.25 miles gives 440 yards. Miles take precedence here and kilometres in the next
            // line, so each stored unit comes from its own column when that is filled.
            double yd = mi ? *mi * YARDS_PER_MILE : km ? *km * 1000 * YARDS_PER_M : 0;
            double metres = km ? *km * 1000 : mi ? *mi * YARDS_PER_MILE * M_PER_YARD : 0;
            e.dist = static_cast<float>(yd);
            e.dist_m = static_cast<float>(metres);
            break;
        }
        case Measures::Holes:
        case Measures::Steps:
        case Measures::RoundTrips:
            unused({C::Miles, C::Km, C::Elevation, C::Units});
            e.rate = static_cast<float>(r.count(col(C::Rate), 0, 999, "a whole number"));
            break;
        case Measures::SpeedElevation:
            unused({C::Miles, C::Km, C::Units});
            e.rate = r.value(col(C::Rate), 0, 10, "a speed in miles per hour");
            // The grade is kept in dist, the field that holds the distance for other kinds;
            // entry_fields reads it from there.
            e.dist = static_cast<float>(r.count(col(C::Elevation), 0, 20, "a grade in percent"));
            break;
        case Measures::OwnUnits:
            unused({C::Miles, C::Km, C::Rate, C::Elevation});
            e.dist = r.value(col(C::Units), 0, 9999.9, "a count of units");
            break;
        case Measures::None: unused({C::Miles, C::Km, C::Rate, C::Elevation, C::Units}); break;
    }
    // A given number is kept, even 0. Only an empty cell leads to the computation, which needs the
    // time, distance and rate set above.
    if (std::string p = r.get(col(C::Points)); !p.empty()) {
        e.points = r.value(col(C::Points), 0, 200, "a number of points");
    } else {
        int elevation = m == Measures::SpeedElevation ? static_cast<int>(e.dist) : 0;
        e.points = exercise::compute_points(e.code, exercise::points_method(e.code), e.time, e.dist, e.rate,
                                            elevation, 0);
    }
    // Checked for form and then dropped, since calories follow from the points.
    if (std::string c = r.get(col(C::Calories)); !c.empty() && !whole(c))
        r.fail(col(C::Calories) + " \"" + c + "\" is not a whole number");
    // This is reached even after a wrong measure. The half-filled day does no harm, because
    // read_row leaves out a day whose row is bad.
    chart::write_exercise_entry(d, n, e);
}

void read_weight(RowReader& r, chart::DayEntry& d) {
    std::string lb = r.get("weight_lb"), kg = r.get("weight_kg");
    // Entered in one unit, the other follows: so 20 kg stands beside 44 lb, and
    // 700 lb beside 317.5 kg.
    if (!lb.empty() && !kg.empty()) {
        // With both units given, the limits in pounds are the kilogram limits converted, which are
        // wider than those for pounds alone. Otherwise an exported pair such as 20 kg and 44 lb
        // would be refused, as 44 lies below the usual 80.
        d.weight_lb = static_cast<std::uint16_t>(
            r.count("weight_lb", static_cast<int>(MIN_WEIGHT_KG * LB_PER_KG),
                    static_cast<int>(MAX_WEIGHT_KG * LB_PER_KG), "a weight in pounds"));
        d.weight_kg = r.value("weight_kg", MIN_WEIGHT_KG, MAX_WEIGHT_KG, "a weight in kilograms");
    } else if (!lb.empty()) {
        d.weight_lb = static_cast<std::uint16_t>(
            r.count("weight_lb", MIN_WEIGHT_LB, MAX_WEIGHT_LB, "a weight in pounds"));
        d.weight_kg = static_cast<float>(d.weight_lb * KG_PER_LB);
    } else if (!kg.empty()) {
        d.weight_kg = r.value("weight_kg", MIN_WEIGHT_KG, MAX_WEIGHT_KG, "a weight in kilograms");
        // The cast drops the fraction: 20 kg is a little over 44 lb and is stored as 44.
        d.weight_lb = static_cast<std::uint16_t>(d.weight_kg * LB_PER_KG);
    }
}

// A bad date, or one in another year, ends the row at once, because the day's number depends on
// it. Later faults are gathered together. year is 0 until known, and the first row with a valid
// date then sets it for the rest of the file.
void read_row(RowReader& r, int& year, std::set<int>& seen, ImportData& data) {
    chart::DayEntry d;
    int y = 0, month = 0, mday = 0;
    std::string date = r.get("date");
    if (!parse_date(date, y, month, mday) || y < 1900 || y > 2099 || !chart::valid_date(month, mday, y))
        return r.fail("date \"" + date + "\" is not a date YYYY-MM-DD from 1900 to 2099");
    if (year == 0) year = y;
    if (y != year) return r.fail("date " + date + " is not in " + std::to_string(year));
    d.day = static_cast<std::int16_t>(chart::date_to_day(month, mday, y));
    d.month = static_cast<std::int16_t>(month);
    d.mday = static_cast<std::int16_t>(mday);
    // insert tells whether the day was new. Days of bad rows count as seen too, and the row is
    // read on so that its other faults are also reported.
    if (!seen.insert(d.day).second) r.fail("a second row for " + date);

    read_weight(r, d);
    if (std::string a = r.get("activity"); !a.empty()) {
        for (int i = 0; i < 5; ++i)
            if (name_key(a) == name_key(ACTIVITY_NAMES[i])) d.activity = static_cast<std::int16_t>(i + 1);
        // A name that matched nothing leaves the activity at 0, and that is the sign of an unknown
        // word.
        if (d.activity == 0)
            r.fail("activity \"" + a + "\" is none of Comatose, Slacker, Active, In Training, Super Star");
    }
    std::string note;
    // The note is read raw, as blanks at its front belong to it. Line breaks are tested first to
    // give a message of their own; the conversion would refuse them too, but as characters that
    // cannot be shown.
    if (r.raw("note").find_first_of("\r\n") != std::string::npos)
        r.fail("note holds a line break; a note is one line");
    else if (!utf8_to_cp437(r.raw("note"), note)) r.fail("note holds a character FitLedger cannot show");
    else if (note.size() > NOTE_LEN) r.fail("note is longer than 39 characters");
    else chart::set_text(d.note, note);
    for (int i = 0; i < chart::STRATEGY_COUNT; ++i) {
        std::string column = "strategy_" + std::to_string(i + 1), s = r.get(column);
        // strategy_1 is bit 0, so strategy_3 adds 4. write_chart takes the bits out in the same
        // order.
        if (s == "1") d.strategies |= 1u << i;
        else if (!s.empty() && s != "0") r.fail(column + " \"" + s + "\" is not 1 or 0");
    }
    for (int n = 1; n <= ENTRIES; ++n) read_entry(r, n, d, data);
    // A day is kept whole or not at all, so no partly read row gets into the result.
    if (!r.bad) data.days.push_back(d);
}

// Decodes one UTF-8 character at s[i]; 0 with i unchanged for a bad sequence.
// An overlong form (C0 AF for "/"), a surrogate or a value past U+10FFFF is one.
char32_t next_utf8(std::string_view s, std::size_t& i) {
    // The least value each length may hold; a smaller one has a shorter form.
    static constexpr char32_t SHORTEST[] = {0, 0, 0x80, 0x800, 0x10000};
    auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length: C3 starts two bytes, E2 three and F0 four. A
    // continuation byte such as 80 cannot start a character and gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    // The mask keeps the payload of the first byte: five bits for length 2, four for 3, three for
    // 4. C3 A9 gives 3, then 3 x 64 + 41 = 233, which is "é".
    char32_t u = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b >> 6) != 2) return 0;
        u = (u << 6) | (b & 0x3F);
    }
    if (u < SHORTEST[len] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) return 0;
    i += static_cast<std::size_t>(len);
    return u;
}
}  // namespace

// personal matters only for the Personal Option. Any other code must be one the catalogue knows,
// because the result of find_kind is used without a test; entry_fields checks the code beforehand.
std::string kind_name(int code, std::string_view personal) {
    if (code != exercise::PERSONAL_CODE) return exercise::plain_name(exercise::find_kind(code)->name);
    std::string own = cp437_to_utf8(exercise::plain_name(personal));
    return own.empty() ? std::string(DEFAULT_PERSONAL) : own + std::string(PERSONAL_SUFFIX);
}

// RFC 4180: a field holding a comma, a quote or a line break is quoted.
void add_row(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        const std::string& f = fields[i];
        // Plain fields go out as they are. In a quoted one each quote is doubled, the form that
        // RecordReader::split turns back into one.
        if (f.find_first_of(",\"\r\n") == std::string::npos) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += '"';
    }
    out += "\r\n";
}

// The order must be the one in which write_chart fills a row: 5 columns, 8 strategies and 3 x 9
// entry columns, 40 in all. The reader goes by name, so a file may have them in another order or
// leave some out.
std::vector<std::string> column_names() {
    std::vector<std::string> c = {"date", "weight_lb", "weight_kg", "activity", "note"};
    for (int i = 1; i <= chart::STRATEGY_COUNT; ++i) c.push_back("strategy_" + std::to_string(i));
    for (int n = 1; n <= ENTRIES; ++n)
        for (int k = 0; k < ENTRY_COLUMN_COUNT; ++k) c.push_back(entry_column(n, column_at(k)));
    return c;
}

// The table is indexed by the day of the year from 1, which puts the rows in date order. A chart
// without days still gives the header row.
std::string write_chart(const chart::ChartHeader& header, const chart::DayTable& days) {
    std::string out;
    add_row(out, column_names());
    for (int day = 1; day <= chart::MAX_DAY; ++day) {
        const chart::DayEntry* d = days[static_cast<std::size_t>(day)].get();
        // Day 366 has no date in an ordinary year, so an entry there is left out.
        if (!d || day > chart::days_in_year(header.year)) continue;
        int month = 0, mday = 0;
        chart::day_to_date(day, header.year, month, mday);
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", header.year, month, mday);
        std::vector<std::string> row = {
            date, d->weight_lb ? std::to_string(d->weight_lb) : "", unless_zero(d->weight_kg),
            d->activity >= 1 && d->activity <= 5 ? ACTIVITY_NAMES[d->activity - 1] : "", note_text(*d)};
        for (int i = 0; i < chart::STRATEGY_COUNT; ++i) row.push_back((d->strategies >> i) & 1 ? "1" : "0");
        for (int n = 1; n <= ENTRIES; ++n) {
            chart::ExerciseEntry e;
            chart::read_exercise_entry(*d, n, e);
            entry_fields(header, e, row);
        }
        add_row(out, row);
    }
    return out;
}

// Keeps the message and stops the reader for good. It returns false so that callers can refuse and
// return in one statement.
bool RecordReader::refuse(int line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    stopped_ = true;
    return false;
}

void RecordReader::end_field() {
    fields_.push_back(std::move(field_));
    // A moved-from string has no promised content, so it is cleared before the next field is
    // collected in it.
    field_.clear();
    closed_ = false;
}

// Closes the last field, hands the record over and gets ready for the next. All state is reset
// before take is called.
bool RecordReader::end_record() {
    end_field();
    Record rec{record_line_, std::move(fields_)};
    fields_.clear();
    record_bytes_ = 0;
    pending_ = quoted_ = quote_seen_ = false;
    ++line_;
    record_line_ = line_;
    // An empty line gives one blank field and is skipped, though it still counts in the line
    // numbers.
    bool blank = rec.fields.size() == 1 && trim(rec.fields[0]).empty();
    // A false answer means that the receiver wants no more. Reading stops without an error
    // message, which is how finish tells this from a fault in the text.
    if (!blank && !take(std::move(rec))) stopped_ = true;
    return !stopped_;
}

bool RecordReader::feed(std::string_view piece) {
    // A byte-order mark may come split over pieces: the first three bytes wait.
    if (!head_checked_) {
        std::size_t n = std::min(piece.size(), BOM.size() - head_.size());
        head_.append(piece.substr(0, n));
        piece.remove_prefix(n);
        if (head_.size() < BOM.size()) return true;
        head_checked_ = true;
        // Bytes that turn out to be no mark are ordinary text and must be split before the rest of
        // the piece. A real mark is dropped, or it would stick to the first column's name.
        if (head_ != BOM && !split(head_)) return false;
    }
    return split(piece);
}

bool RecordReader::split(std::string_view piece) {
    // All state lives in members, so a piece may end anywhere, even between CR and LF or between
    // two doubled quotes.
    for (char c : piece) {
        if (stopped_) return false;
        if (++bytes_ > max_bytes)
            return refuse(line_, "the file goes on past " + std::to_string(max_bytes) +
                                     " bytes, more than a year of rows can fill");
        // The CR has already ended the record, so an LF right behind it is swallowed. Without this
        // each CR LF would count as two lines.
        if (after_cr_) {
            after_cr_ = false;
            if (c == '\n') continue;  // CR LF ends one record
        }
        // A record's bytes, its line end aside.
        if ((quoted_ || (c != '\r' && c != '\n')) && ++record_bytes_ > max_record_bytes)
            return refuse(record_line_, "a row longer than " + std::to_string(max_record_bytes) + " bytes");
        if (quoted_) {
            // A quote inside a quoted field may close it or be the first of a doubled pair. Only
            // the next character can tell, so the decision waits, if need be until the next piece.
            if (!quote_seen_ && c == '"') {
                quote_seen_ = true;
                continue;
            }
            if (!quote_seen_ || c == '"') {  // a character of the field, or a doubled quote
                if (c == '\n') ++line_;
                field_ += c;
                quote_seen_ = false;
                continue;
            }
            // The quote closed the field: what follows must end it.
            quoted_ = quote_seen_ = false;
            closed_ = true;
        }
        // Notes that a record has begun, so that finish knows whether one is left over at the end.
        pending_ = true;
        if (c == ',') {
            end_field();
        } else if (c == '\r' || c == '\n') {
            after_cr_ = c == '\r';
            if (!end_record()) return false;
        } else if (closed_) {
            // After a closing quote only a comma or a line end may follow, so a field written as
            // "ab"c is refused.
            return refuse(line_, "text after a closing quote");
        } else if (c == '"' && field_.empty()) {
            quoted_ = true;
        } else {
            field_ += c;
        }
    }
    return !stopped_;
}

bool RecordReader::finish() {
    if (!head_checked_) {  // shorter than a byte-order mark
        head_checked_ = true;
        split(head_);
    }
    // A reader stopped by its receiver has no error and counts as successful; one stopped by
    // refuse does not.
    if (stopped_) return error.empty();
    // When the last character was a quote that could close the field, the field is complete. Only
    // a field still open is an error.
    if (quoted_ && !quote_seen_) return refuse(record_line_, "a quoted field is never closed");
    if (pending_ || quoted_) end_record();  // the last record, without a line end
    return error.empty();
}

// Splits a whole text in one go and adds to whatever records already holds. After a fault the
// records found before it stay there.
bool split_records(std::string_view text, std::vector<Record>& records, std::string& error) {
    RecordReader reader;
    reader.take = [&](Record&& rec) {
        records.push_back(std::move(rec));
        return true;
    };
    reader.feed(text);
    bool ok = reader.finish();
    error = reader.error;
    return ok;
}

CsvImport::CsvImport(int year) : year_(year) {
    // The function captures this, so the object must stay where it is: a copy would still hand its
    // records to the original.
    records_.take = [this](Record&& rec) { return take_record(std::move(rec)); };
    records_.max_record_bytes = MAX_ROW_BYTES;
    records_.max_bytes = MAX_CSV_BYTES;
}

// The first record is the header and the later ones are rows. Returning false stops the reader,
// which happens for a faulty header or too many rows; a merely bad row lets reading go on.
bool CsvImport::take_record(Record&& rec) {
    if (!header_done_) take_header(rec);
    else take_row(std::move(rec));
    return !refused_;
}

void CsvImport::take_header(const Record& rec) {
    header_done_ = true;
    header_fields_ = rec.fields.size();
    std::vector<std::string> known = column_names();
    for (std::size_t i = 0; i < rec.fields.size(); ++i) {
        // Headings are compared as name keys, so " Weight_LB " is taken for weight_lb.
        std::string name = name_key(rec.fields[i]);
        if (std::find(known.begin(), known.end(), name) == known.end())
            problems_.push_back("line " + std::to_string(rec.line) + ": unknown column \"" + rec.fields[i] +
                                "\"");
        else if (!columns_.emplace(name, static_cast<int>(i)).second)
            problems_.push_back("line " + std::to_string(rec.line) + ": column " + name + " twice");
    }
    if (!columns_.count("date")) problems_.push_back("line 1: there is no date column");
    // Any fault in the header ends the import, since rows read under uncertain headings would only
    // bring misleading messages.
    refused_ = !problems_.empty();
}

void CsvImport::take_row(Record&& rec) {
    // Bad rows count too. Stopping here bounds the work on a file that cannot be one year of days.
    if (++data_rows_ > MAX_DATA_ROWS) {
        problems_.push_back("line " + std::to_string(rec.line) + ": more rows than a year has days (" +
                            std::to_string(MAX_DATA_ROWS) + ")");
        refused_ = true;
        return;
    }
    std::vector<std::string> found;
    // With a different number of fields the column indexes could point past the end or at the
    // wrong cell, so such a row is not read at all.
    if (rec.fields.size() != header_fields_) {
        found.push_back("line " + std::to_string(rec.line) + ": " + std::to_string(rec.fields.size()) +
                        " fields where the header has " + std::to_string(header_fields_));
    } else {
        RowReader r{columns_, rec, found};
        read_row(r, year_, seen_, data);
    }
    if (found.empty()) return;
    // Counts rows, not messages: a shown row lists all its faults, and a row past the limit adds
    // only to the count that finish reports.
    if (++bad_rows_ <= BAD_ROWS_SHOWN) problems_.insert(problems_.end(), found.begin(), found.end());
}

// False tells the caller to stop feeding. The reasons come from finish, which is to be called in
// that case too.
bool CsvImport::feed(std::string_view piece) { return !refused_ && records_.feed(piece) && !refused_; }

std::vector<std::string> CsvImport::finish() {
    // Finishing the reader can still bring in a last row without a line end, so it must come
    // before the tests below. It also returns false for a fault met earlier while feeding, whose
    // message is added here.
    if (!refused_ && !records_.finish()) problems_.push_back(records_.error);
    else if (!records_.error.empty() && problems_.empty()) problems_.push_back(records_.error);
    if (!refused_ && records_.error.empty() && !header_done_)
        problems_.push_back("line 1: the header row is missing");
    // Comes after all rows are in, so that the count is final. With 20 rows shown and 23 bad ones
    // it says 3 more.
    if (bad_rows_ > BAD_ROWS_SHOWN)
        problems_.push_back("\u2026 and " + std::to_string(bad_rows_ - BAD_ROWS_SHOWN) + " more bad rows");
    // Still 0 when no year was given and no row had a valid date, so the caller has to be ready
    // for that. An empty list of problems means that the file was accepted.
    data.year = year_;
    return problems_;
}

bool utf8_to_cp437(std::string_view utf8, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t u = next_utf8(utf8, i);
        // Refuses a bad sequence and, with it, control characters such as tabs and line breaks.
        // out may then hold the part converted so far.
        if (u == 0 || u < 32) return false;
        std::uint8_t c = cp437::from_unicode(u);
        // A "?" is also the answer for a character without a counterpart in the code page, so it
        // is accepted only when the text really has a question mark there.
        if (c == '?' && u != U'?') return false;
        out += static_cast<char>(c);
    }
    return true;
}

std::string cp437_to_utf8(std::string_view cp437) {
    std::string out;
    // The cast comes first because char may be signed, and bytes from 80 up would then turn
    // negative.
    for (char ch : cp437) cp437::append_utf8(out, cp437::to_unicode(static_cast<std::uint8_t>(ch)));
    return out;
}

// For callers that need only the code; the name of a Personal Option is read and dropped. 0 again
// means no such kind.
int kind_of_name(const std::string& text) {
    std::string personal;
    return kind_code(text, personal);
}
}  // namespace cli::csv
