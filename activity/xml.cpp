// The TCX and GPX readers: one expat parser fed the file in pieces, elements
// known by namespace and local name, the text of the few elements needed.
#include "activity/xml.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "activity/sports.h"

namespace activity {
namespace {

// Expat's memory for one file: tags, attributes and its buffer of unparsed
// text. A file needing more (a tag of megabytes) is refused.
constexpr std::size_t XML_MEMORY_BYTES = 16u << 20;
constexpr int MAX_DEPTH = 64;
constexpr std::size_t MAX_TEXT = 64;  // the values read are short
constexpr std::size_t MAX_LEGS = 1000;

// What expat holds at the moment, in the bytes it asked for, without the size kept in front.
// `exceeded` stays set once a request was refused, so read_xml can tell a file over the limit from
// damaged XML.
struct Budget {
    std::size_t used = 0;
    bool exceeded = false;
};
// Expat's memory functions get no user pointer, so they find the budget here, without a test for
// null: it must be set before the parser is created and stay set until it is freed. Being
// thread-local, it keeps files read on different threads from counting into one another.
thread_local Budget* g_budget = nullptr;

// Allocations carry their size in front, so free and realloc can count.
constexpr std::size_t HEAD = alignof(std::max_align_t);
// Null makes expat give up with a memory error. HEAD equals the strictest ordinary alignment, so
// the address handed out is aligned as malloc's own. With 16,777,000 bytes in use a request for
// 300 is refused, as 16,777,300 is above the limit of 16,777,216.
void* budget_malloc(std::size_t n) {
    if (g_budget->used + n > XML_MEMORY_BYTES) {
        g_budget->exceeded = true;
        return nullptr;
    }
    auto* p = static_cast<unsigned char*>(std::malloc(n + HEAD));
    if (!p) return nullptr;
    std::memcpy(p, &n, sizeof n);
    g_budget->used += n;
    return p + HEAD;
}
void budget_free(void* q) {
    if (!q) return;
    auto* p = static_cast<unsigned char*>(q) - HEAD;
    std::size_t n;
    std::memcpy(&n, p, sizeof n);
    g_budget->used -= n;
    std::free(p);
}
void* budget_realloc(void* q, std::size_t n) {
    if (!q) return budget_malloc(n);
    auto* p = static_cast<unsigned char*>(q) - HEAD;
    std::size_t old;
    std::memcpy(&old, p, sizeof old);
    // Only growth can be refused here. With 16,000,000 bytes in use, growing a block from
    // 1,000,000 to 2,000,000 would make 17,000,000 and fails; the old block then stays valid and
    // counted, as callers of realloc expect.
    if (n > old && g_budget->used + (n - old) > XML_MEMORY_BYTES) {
        g_budget->exceeded = true;
        return nullptr;
    }
    auto* r = static_cast<unsigned char*>(std::realloc(p, n + HEAD));
    if (!r) return nullptr;
    std::memcpy(r, &n, sizeof n);
    g_budget->used = g_budget->used - old + n;
    return r + HEAD;
}
const XML_Memory_Handling_Suite MEMORY{budget_malloc, budget_realloc, budget_free};

// A character that XML 1.0 allows nowhere in a document, so the first one found divides namespace
// from local name. It must equal the separator given to XML_ParserCreate_MM in read_xml.
constexpr char NS_SEP = '\x01';

// The elements both formats use, by local name; every other is Other.
enum class El {
    Other,
    Tcd,
    Gpx,
    Activities,
    Activity,
    FirstSport,
    NextSport,
    Transition,
    Id,
    Lap,
    TotalTimeSeconds,
    DistanceMeters,
    Track,
    Trackpoint,
    Time,
    Position,
    LatitudeDegrees,
    LongitudeDegrees,
    Trk,
    Type,
    Trkseg,
    Trkpt,
};
struct Name {
    const char* local;
    El el;
};
// clang-format off
constexpr Name NAMES[] = {
    {"TrainingCenterDatabase", El::Tcd}, {"gpx", El::Gpx}, {"Activities", El::Activities},
    {"Activity", El::Activity}, {"FirstSport", El::FirstSport}, {"NextSport", El::NextSport},
    {"Transition", El::Transition},
    {"Id", El::Id}, {"Lap", El::Lap}, {"TotalTimeSeconds", El::TotalTimeSeconds},
    {"DistanceMeters", El::DistanceMeters}, {"Track", El::Track}, {"Trackpoint", El::Trackpoint},
    {"Time", El::Time}, {"time", El::Time}, {"Position", El::Position},
    {"LatitudeDegrees", El::LatitudeDegrees}, {"LongitudeDegrees", El::LongitudeDegrees},
    {"trk", El::Trk}, {"type", El::Type}, {"trkseg", El::Trkseg}, {"trkpt", El::Trkpt},
};
// clang-format on

// The formats' own namespaces; elements without a namespace count as theirs
// too (files written without xmlns). Extensions live in other namespaces.
bool own_namespace(std::string_view ns) {
    return ns.empty() || ns.starts_with("http://www.garmin.com/xmlschemas/TrainingCenterDatabase/") ||
           ns.starts_with("http://www.topografix.com/GPX/");
}

// Expat gives a bare local name when the element has no namespace, and `ns` then stays empty. An
// extension's element called Time comes out as Other because its namespace is tested before the
// name.
El element_of(const char* qualified) {
    std::string_view q(qualified), ns, local = q;
    if (auto sep = q.find(NS_SEP); sep != std::string_view::npos) {
        ns = q.substr(0, sep);
        local = q.substr(sep + 1);
    }
    if (!own_namespace(ns)) return El::Other;
    for (const Name& n : NAMES)
        if (local == n.local) return n.el;
    return El::Other;
}

// An element's text without the blanks and line breaks around it.
std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The whole text must be one number: "12.5" is read, "12 km" and "" give nothing. from_chars
// ignores the locale but rejects a leading plus, hence its removal, and accepts "inf" and "nan",
// hence the test for finite values.
std::optional<double> number(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A leg as it is being read, with what it needs of its points.
struct LegDraft {
    Leg leg;
    std::optional<XmlTime> start;
    // Sums over the laps; any_lap_distance tells laps that state 0 m from laps that state nothing,
    // which finish_leg needs to choose its source.
    double lap_time = 0, lap_distance = 0;
    bool any_lap_time = false, any_lap_distance = false;
    std::optional<double> last_point_distance;  // TCX: a trackpoint's running distance
    double path = 0;                            // between points with positions, within segments
    bool have_point = false;
    double lat = 0, lon = 0;
    // GPX: moving time, segment by segment.
    std::optional<std::int64_t> segment_first, segment_last;
    double moving = 0;
    bool timed = false;
};

// State behind expat's callbacks: start pushes the element and decides whether its text is kept,
// characters collects it, end pops the element and stores the value. `draft` is set from begin_leg
// to finish_leg, which turns it into an entry of `legs`; the point fields are cleared and refilled
// for each trackpoint.
struct Parser {
    XML_Parser xml = nullptr;
    Format format = Format::Tcx;
    bool root_seen = false;
    std::string error;
    std::vector<El> stack;
    std::vector<Leg> legs;
    std::optional<LegDraft> draft;
    int transition_depth = 0;  // inside a TCX Transition: its laps are nobody's
    std::string text;
    bool keep_text = false;
    // The point being read.
    std::optional<double> point_lat, point_lon;
    std::optional<std::int64_t> point_time;
    bool point_position = false;

    // The first reason is kept. XML_Parse returns an error after the stop, and read_xml then
    // leaves the message alone because `error` is already filled.
    void stop(std::string why) {
        if (error.empty()) error = std::move(why);
        XML_StopParser(xml, XML_FALSE);
    }
    El parent(int up = 1) const {
        return stack.size() > static_cast<std::size_t>(up) ? stack[stack.size() - 1 - up] : El::Other;
    }

    void start(const char* name, const char** attrs) {
        const El el = element_of(name);
        if (!root_seen) {
            root_seen = true;
            if (el == El::Gpx) format = Format::Gpx;
            else if (el != El::Tcd) return stop("not a FIT, TCX or GPX file");
        }
        if (stack.size() >= MAX_DEPTH) return stop("not a TCX or GPX file of any app (nested too deep)");
        stack.push_back(el);
        keep_text = false;
        auto attr = [&](const char* want) -> const char* {
            for (int i = 0; attrs[i]; i += 2)
                if (std::strcmp(attrs[i], want) == 0) return attrs[i + 1];
            return nullptr;
        };
        if (format == Format::Tcx) {
            if (el == El::Transition) ++transition_depth;
            // An activity of the list, or a sport of a multisport session.
            if (el == El::Activity &&
                (parent() == El::Activities || parent() == El::FirstSport || parent() == El::NextSport)) {
                begin_leg();
                if (const char* sport = attr("Sport")) draft->leg.sport_text = sport;
            } else if (el == El::Lap && draft && !transition_depth) {
                // The first readable StartTime of a lap stands in for an Id that is missing or
                // holds no time; an Id that is a time replaces it in end_tcx.
                if (const char* t = attr("StartTime"); t && !draft->start) draft->start = parse_xml_time(t);
            } else if (el == El::Trackpoint && draft && !transition_depth) {
                begin_point();
            } else if (el == El::Position && parent() == El::Trackpoint) {
                point_position = true;
            }
            // The name is not enough: DistanceMeters is a lap's total or a point's running
            // distance depending on its parent, and elements of the same name elsewhere must not
            // be collected.
            keep_text =
                (el == El::Id && parent() == El::Activity) ||
                ((el == El::TotalTimeSeconds || el == El::DistanceMeters) &&
                 (parent() == El::Lap || parent() == El::Trackpoint)) ||
                (el == El::Time && parent() == El::Trackpoint) ||
                ((el == El::LatitudeDegrees || el == El::LongitudeDegrees) && parent() == El::Position);
        } else {
            if (el == El::Trk) begin_leg();
            else if (el == El::Trkseg && draft) draft->segment_first.reset(), draft->have_point = false;
            else if (el == El::Trkpt && draft) {
                begin_point();
                const char* la = attr("lat");
                const char* lo = attr("lon");
                if (la) point_lat = number(la);
                if (lo) point_lon = number(lo);
                point_position = point_lat && point_lon;
            }
            // The parent test keeps out the time in a GPX file's metadata, which is not a point's
            // time.
            keep_text = (el == El::Type && parent() == El::Trk) || (el == El::Time && parent() == El::Trkpt);
        }
        text.clear();
    }

    void end() {
        // After a stop in start, expat may still report the end of an empty element, though
        // nothing was pushed for it.
        if (stack.empty()) return;
        const El el = stack.back();
        stack.pop_back();
        const El up = stack.empty() ? El::Other : stack.back();
        if (format == Format::Tcx) end_tcx(el, up);
        else end_gpx(el, up);
        keep_text = false;
        text.clear();
    }

    void end_tcx(El el, El up) {
        // Counted down before the test for a draft, because start counts transitions up without
        // one too; otherwise the laps of later activities would be skipped.
        if (el == El::Transition) {
            --transition_depth;
            return;
        }
        if (!draft) return;
        if (el == El::Activity) return finish_leg();
        if (transition_depth) return;
        if (el == El::Id && up == El::Activity) {
            if (auto t = parse_xml_time(text)) draft->start = t;
        } else if (el == El::TotalTimeSeconds && up == El::Lap) {
            if (auto v = number(text); v && *v >= 0) draft->lap_time += *v, draft->any_lap_time = true;
        } else if (el == El::DistanceMeters && up == El::Lap) {
            if (auto v = number(text); v && *v >= 0)
                draft->lap_distance += *v, draft->any_lap_distance = true;
        } else if (el == El::DistanceMeters && up == El::Trackpoint) {
            // A running total, so the last one replaces the others: 100, 200, 350 give 350,
            // whereas the distances of laps are added up.
            if (auto v = number(text)) draft->last_point_distance = *v;
        } else if (el == El::Time && up == El::Trackpoint) {
            if (auto t = parse_xml_time(text)) point_time = t->utc;
        } else if (el == El::LatitudeDegrees && up == El::Position) {
            point_lat = number(text);
        } else if (el == El::LongitudeDegrees && up == El::Position) {
            point_lon = number(text);
        } else if (el == El::Trackpoint) {
            finish_point();
        } else if (el == El::Track) {
            draft->have_point = false;  // no distance across two tracks of a lap
        }
    }

    void end_gpx(El el, El up) {
        if (!draft) return;
        if (el == El::Trk) return finish_leg();
        if (el == El::Type && up == El::Trk) {
            draft->leg.sport_text = trimmed(text);
        } else if (el == El::Time && up == El::Trkpt) {
            if (auto t = parse_xml_time(text)) {
                point_time = t->utc;
                if (!draft->start) draft->start = t;
            }
        } else if (el == El::Trkpt) {
            finish_point();
        } else if (el == El::Trkseg) {
            close_segment(*draft);
        }
    }

    void begin_leg() {
        if (draft) finish_leg();
        draft.emplace();
    }
    // Without this a point lacking a time or position would take over that of the point before.
    void begin_point() {
        point_lat.reset();
        point_lon.reset();
        point_time.reset();
        point_position = false;
    }
    void finish_point() {
        LegDraft& d = *draft;
        // Values outside the ranges are skipped without touching the last good position, so the
        // next distance runs from there.
        if (point_position && point_lat && point_lon && std::fabs(*point_lat) <= 90 &&
            std::fabs(*point_lon) <= 180) {
            if (d.have_point) d.path += great_circle_m(d.lat, d.lon, *point_lat, *point_lon);
            d.have_point = true;
            d.lat = *point_lat;
            d.lon = *point_lon;
            d.leg.has_positions = true;
        }
        if (point_time) {
            d.timed = true;
            if (!d.segment_first) d.segment_first = point_time;
            d.segment_last = point_time;
        }
    }
    // The moving time of the segment read, and no distance to the next one.
    static void close_segment(LegDraft& d) {
        // Segments of 10:00 to 10:20 and 10:30 to 10:40 give 1200 + 600 = 1800 s; the pause
        // between them is not moving time. A segment whose last time is not after its first adds
        // nothing.
        if (d.segment_first && d.segment_last && *d.segment_last > *d.segment_first)
            d.moving += static_cast<double>(*d.segment_last - *d.segment_first);
        // Once these are reset, closing again adds nothing, which lets finish_leg call this
        // although the last segment was closed at its end tag.
        d.segment_first.reset();
        d.segment_last.reset();
        d.have_point = false;
    }

    // Needs a draft, which its callers test for, and takes it out at once, so every return below
    // leaves none behind.
    void finish_leg() {
        LegDraft d = std::move(*draft);
        draft.reset();
        if (legs.size() >= MAX_LEGS) return stop("more activities than any workout file has");
        Leg leg = std::move(d.leg);
        if (format == Format::Gpx) {
            close_segment(d);
            if (!d.timed || !d.start) {
                error_if_first("no times: a GPX track without them tells no day and no duration");
                return;
            }
            leg.timer_seconds = d.moving;
            if (d.path > 0 || leg.has_positions) leg.distance_m = d.path;
        } else {
            if (!d.start) return error_if_first("damaged: a TCX activity without a start time");
            leg.timer_seconds = d.lap_time;
            // The first source present wins: lap totals, then the last running distance, then the
            // path over the positions. Laps of 1000 and 500 m give 1500 m even if the path comes
            // to 1480.
            if (d.any_lap_distance) leg.distance_m = d.lap_distance;
            else if (d.last_point_distance) leg.distance_m = *d.last_point_distance;
            else if (d.path > 0) leg.distance_m = d.path;
        }
        leg.start_utc = d.start->utc;
        leg.local_offset = d.start->offset;
        // Must follow the reading of all points, since has_positions decides whether a plain ride
        // counts as a stationary one.
        sport_from_text(leg);
        legs.push_back(std::move(leg));
    }
    // Unlike stop it lets expat finish the buffer at hand; the loop in read_xml then ends on the
    // filled error, and the legs already read are not returned.
    void error_if_first(const char* why) {
        if (error.empty()) error = why;
    }

    void characters(const char* s, int n) {
        if (!keep_text) return;
        // Expat may deliver one text in several pieces, hence the appending. With 60 characters
        // held and 10 arriving, 4 are added and the rest dropped.
        const std::size_t room = MAX_TEXT - std::min(MAX_TEXT, text.size());
        text.append(s, std::min<std::size_t>(room, static_cast<std::size_t>(n)));
    }
};

void XMLCALL on_start(void* p, const char* name, const char** attrs) {
    static_cast<Parser*>(p)->start(name, attrs);
}
void XMLCALL on_end(void* p, const char*) { static_cast<Parser*>(p)->end(); }
void XMLCALL on_text(void* p, const char* s, int n) { static_cast<Parser*>(p)->characters(s, n); }
// Entity declarations are what entity bombs are made of, and no workout file
// has one: the parse stops there.
void XMLCALL on_entity(void* p, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                       const XML_Char*, const XML_Char*) {
    static_cast<Parser*>(p)->stop("XML entities declared, which no workout file has");
}
int XMLCALL on_external(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    return XML_STATUS_ERROR;
}
}  // namespace

// Reads a date and time with an optional fraction and zone; anything that departs from this form
// gives nothing. A time of 08:30:00+02:00 yields an offset of 7200 and 06:30:00 in UTC; without a
// zone the time is taken as UTC.
std::optional<XmlTime> parse_xml_time(std::string_view s) {
    s = trimmed(s);
    // Gives -1 for a missing or non-digit character, which the range tests below turn into a
    // refusal, so signs and blanks inside a field do not pass.
    auto num = [&](std::size_t at, std::size_t n) -> int {
        if (at + n > s.size()) return -1;
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (s[i] < '0' || s[i] > '9') return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' ||
        s[16] != ':')
        return std::nullopt;
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), se = num(17, 2);
    if (y < 1900 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 ||
        se > 60)
        return std::nullopt;
    std::size_t i = 19;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;  // fractions of the second are dropped
    }
    XmlTime t;
    t.utc = unix_seconds(y, mo, d, h, mi, se);
    if (i == s.size()) return t;
    if (s[i] == 'Z' && i + 1 == s.size()) {
        t.offset.reset();  // UTC, but no word on local time
        return t;
    }
    if ((s[i] == '+' || s[i] == '-') && i + 6 == s.size() && s[i + 3] == ':') {
        const int oh = num(i + 1, 2), om = num(i + 4, 2);
        if (oh < 0 || oh > 14 || om < 0 || om > 59) return std::nullopt;
        // The sign covers the minutes too: -03:30 is -12600 s, and subtracting it moves the time
        // 12600 s later to reach UTC.
        const int off = (s[i] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
        t.utc -= off;
        t.offset = off;
        return t;
    }
    return std::nullopt;
}

// Feeds expat up to 64 KiB at a time until the source ends or an error is set. Legs are handed out
// only when the whole file was read without an error.
ReadResult read_xml(Source& source) {
    Budget budget;
    g_budget = &budget;
    Parser p;
    ReadResult out;
    p.xml = XML_ParserCreate_MM(nullptr, &MEMORY, "\x01");
    if (!p.xml) {
        g_budget = nullptr;
        out.error = "cannot be read (no memory)";
        return out;
    }
    XML_SetUserData(p.xml, &p);
    XML_SetElementHandler(p.xml, on_start, on_end);
    XML_SetCharacterDataHandler(p.xml, on_text);
    XML_SetEntityDeclHandler(p.xml, on_entity);
    XML_SetExternalEntityRefHandler(p.xml, on_external);
    XML_SetParamEntityParsing(p.xml, XML_PARAM_ENTITY_PARSING_NEVER);

    std::uint64_t total = 0;
    std::vector<std::uint8_t> buf(1 << 16);
    bool done = false;
    while (!done && p.error.empty()) {
        const long n = source.read(buf.data(), buf.size());
        if (n < 0) {
            out.error = "cannot be read";
            out.io_error = true;
            break;
        }
        total += static_cast<std::uint64_t>(n);
        if (total > MAX_FILE_BYTES) {
            p.error = "larger than 64 MB, more than any workout file";
            break;
        }
        // The last call passes 0 bytes marked as final, which lets expat report elements left open
        // in a file cut short.
        done = n == 0;
        if (XML_Parse(p.xml, reinterpret_cast<const char*>(buf.data()), static_cast<int>(n), done) !=
                XML_STATUS_OK &&
            p.error.empty()) {
            const XML_Error e = XML_GetErrorCode(p.xml);
            // The memory test comes before the one for a root, as an over-long first tag can fail
            // before any root was seen and would otherwise be reported as another kind of file.
            if (budget.exceeded || e == XML_ERROR_NO_MEMORY)
                p.error = "not a TCX or GPX file of any app (it needs too much memory to read)";
            else if (!p.root_seen) p.error = "not a FIT, TCX or GPX file";
            else
                p.error = "damaged: XML error at line " + std::to_string(XML_GetCurrentLineNumber(p.xml)) +
                          " (" + XML_ErrorString(e) + ")";
        }
    }
    // Freed while g_budget is still set, because budget_free counts down through it.
    XML_ParserFree(p.xml);
    g_budget = nullptr;
    out.format = p.format;
    if (out.io_error) return out;
    if (!p.error.empty()) {
        out.error = p.error;
        return out;
    }
    out.legs = std::move(p.legs);
    if (out.legs.empty()) out.error = p.format == Format::Gpx ? "no track in it" : "no activity in it";
    return out;
}
}  // namespace activity
