// The tests' FIT encoder and workout builders (see fit_fixtures.h).
#include "tests/fit_fixtures.h"

#include <cmath>
#include <cstdio>

namespace fit_fixtures {
namespace {
// Builds workout files in memory for the tests: FIT as bytes, TCX and GPX as text. A FitWriter
// appends definitions and data messages to one body, and finish() wraps that body in a header and
// a trailing CRC. A local type has to be defined before its data is written, because data() takes
// field sizes and order from the stored definition. fit_activity() drives the writer from Session
// values, while the TCX and GPX builders join strings directly. The constant below is the Unix
// time of FIT second 0, which fit_time() subtracts.
constexpr std::int64_t FIT_EPOCH = 631065600;

}  // namespace

// Works bit by bit with the low bit first, starting from 0 and with no final inversion. The single
// byte 0x01 gives 0xC0C1. Because of this form, running it over data followed by its own CRC, low
// byte first, gives 0.
std::uint16_t crc16(const std::uint8_t* p, std::size_t n) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // The byte enters at the low end, since the register shifts right.
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = static_cast<std::uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

namespace {
// Gives the width define() uses when a field has size 0. A string falls to the default of 1, so a
// longer string needs its size spelled out.
int size_of(Base b) {
    switch (b) {
        case SINT16:
        case UINT16: return 2;
        case SINT32:
        case UINT32:
        case UINT32Z: return 4;
        default: return 1;
    }
}

// The result is taken modulo 2^32, so Unix 631065600 becomes 0 and an earlier time wraps to a
// large value.
std::uint32_t fit_time(std::int64_t unix_seconds) {
    return static_cast<std::uint32_t>(unix_seconds - FIT_EPOCH);
}
// Turns a physical value into the integer stored in a field, rounded to the nearest: a 25 m pool
// at scale 100 becomes 2500. Nothing is checked against the field's width; put() writes just the
// low bytes.
std::uint64_t scaled(double v, double scale) { return static_cast<std::uint64_t>(std::llround(v * scale)); }
}  // namespace

// The value depends on the type: signed types use their largest positive number, UINT32Z and
// strings use 0, and the remaining unsigned types and ENUM have all bits set. data() uses it for
// values left off the end of a list.
std::uint64_t invalid(Base b) {
    switch (b) {
        case SINT8: return 0x7F;
        case SINT16: return 0x7FFF;
        case UINT16: return 0xFFFF;
        case SINT32: return 0x7FFFFFFF;
        case UINT32: return 0xFFFFFFFF;
        case UINT32Z:
        case STRING: return 0;
        default: return 0xFF;
    }
}

void FitWriter::put(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) {
        // Picks which byte goes out next. For 0x1234 in two bytes, little endian shifts by 0 then
        // 8 and writes 34 12; big endian shifts by 8 then 0 and writes 12 34. The size must not
        // exceed 8, or the shift would pass the width of v.
        const int shift = 8 * (big_endian_ ? size - 1 - i : i);
        body_.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

// Writes the definition message and remembers it, so that later data messages can be laid out to
// match. The fields are taken by value because missing sizes are filled in here.
void FitWriter::define(int local, std::uint16_t global, std::vector<FieldDef> fields, int developer_bytes) {
    // Bit 0x40 marks a definition and 0x20 announces a developer field list after the normal
    // fields. The local number fills the low four bits and also indexes locals_, so it must stay
    // within 0 to 15.
    body_.push_back(static_cast<std::uint8_t>(0x40 | (developer_bytes ? 0x20 : 0) | local));
    body_.push_back(0);
    // This byte tells a reader the byte order of the multi-byte values that follow, beginning with
    // the global number on the next line.
    body_.push_back(big_endian_ ? 1 : 0);
    put(global, 2);
    body_.push_back(static_cast<std::uint8_t>(fields.size()));
    for (FieldDef& f : fields) {
        // The resolved size must be in place before the copy is stored, since data() writes
        // exactly f.size bytes.
        if (!f.size) f.size = static_cast<std::uint8_t>(size_of(f.base));
        body_.push_back(f.num);
        body_.push_back(f.size);
        body_.push_back(f.base);
    }
    if (developer_bytes) {
        body_.push_back(1);  // one developer field: number 0 of developer 0
        body_.push_back(0);
        body_.push_back(static_cast<std::uint8_t>(developer_bytes));
        body_.push_back(0);
    }
    // Replaces whatever the slot held before, so one local number can serve several message types
    // in turn, as DEV does in fit_activity().
    locals_[local] = Local{fields, developer_bytes};
}

// Values are matched to fields by position, not by field number. A short list is completed with
// invalid values and surplus values are ignored. A string field still uses up its position in the
// list, although its bytes come from text.
void FitWriter::data(int local, const std::vector<std::uint64_t>& values, const std::string& text) {
    body_.push_back(static_cast<std::uint8_t>(local));
    const Local& l = locals_[local];
    for (std::size_t i = 0; i < l.fields.size(); ++i) {
        const FieldDef& f = l.fields[i];
        // Text is cut at the field size or filled up with zero bytes; text that fills the field
        // has no terminator. Two string fields in one message would both receive the same text.
        if (f.base == STRING) {
            for (int k = 0; k < f.size; ++k)
                body_.push_back(k < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[k]) : 0);
        } else {
            put(i < values.size() ? values[i] : invalid(f.base), f.size);
        }
    }
    // Developer bytes are a recognisable pattern counting up from 0xA0, so two bytes are A0 A1 in
    // either byte order.
    for (int k = 0; k < l.developer_bytes; ++k) body_.push_back(static_cast<std::uint8_t>(0xA0 + k));
}

void FitWriter::compressed(int local, std::uint32_t timestamp, const std::vector<std::uint64_t>& values) {
    // Remembers where the header byte will land, because data() writes a normal one there that is
    // replaced afterwards.
    const std::size_t at = body_.size();
    data(local, values);
    // Bit 0x80 marks the compressed form, two bits hold the local number and five the time. Local
    // 2 with low time bits 17 gives 0xD1. A reader rebuilds the full time from the last full
    // timestamp, so steps have to stay below 32 seconds.
    body_[at] = static_cast<std::uint8_t>(0x80 | (local << 5) | (timestamp & 0x1F));
}

// Leaves the body untouched, so it may be called again with other header settings. The size must
// be 12 or 14: it is written as given, and just 14 adds the two CRC bytes.
Bytes FitWriter::finish(int header_size, bool header_crc) const {
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(header_size));
    out.push_back(0x20);  // protocol 2.0
    // Low byte first, this and the next byte read as 0x5208, which is 21000.
    out.push_back(0x08);  // profile 21.xx
    out.push_back(0x52);
    // Counts the messages alone, without the header or the file CRC. It is written low byte first
    // even when the messages are big endian.
    const auto size = static_cast<std::uint32_t>(body_.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    // Going through std::string leaves out the literal's terminating zero, so exactly four
    // characters are written.
    for (char c : std::string(".FIT")) out.push_back(static_cast<std::uint8_t>(c));
    if (header_size == 14) {
        // Covers the 12 bytes written so far: size, protocol, two for the profile, four for the
        // length and four for the tag.
        const std::uint16_t h = header_crc ? crc16(out.data(), 12) : 0;
        out.push_back(static_cast<std::uint8_t>(h));
        out.push_back(static_cast<std::uint8_t>(h >> 8));
    }
    out.insert(out.end(), body_.begin(), body_.end());
    // Taken over the header as well as the messages, including the header's own CRC, so it has to
    // be computed last.
    const std::uint16_t c = crc16(out.data(), out.size());
    out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    return out;
}

// Counts years from March, which puts the leap day at the end of the year. For 2000-03-01, era is
// 5 and doe is 0, so days is 5 * 146097 - 719468 = 11017 and the result at midnight is 951868800.
// The parts are not checked for range.
std::int64_t utc(int year, int month, int day, int hour, int minute, int second) {
    // Days from 1970 by the civil calendar.
    const int y = year - (month <= 2);
    // Subtracting 399 first makes the division round down for negative years, which keeps yoe
    // within 0 to 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months run from 0 for March to 11 for February, and the 153/5 slope reproduces their 31 and
    // 30 day pattern. 29 February gives 337 + 29 - 1 = 365.
    const unsigned doy = (153 * static_cast<unsigned>(month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

// Writes the file id, the optional developer description and the definitions, then for each
// session its records, lengths, one lap and the session message, and finally the activity.
Bytes fit_activity(const std::vector<Session>& sessions, const FileOptions& o) {
    FitWriter w(o.big_endian);
    // RECORD_C2 must stay within 0 to 3, the range a compressed header can hold.
    constexpr int FILE_ID = 0, RECORD = 1, RECORD_C2 = 2, LENGTH = 4, LAP = 5, SESSION = 6, ACTIVITY = 7,
                  DEV = 8;
    const std::int64_t first = sessions.empty() ? 0 : sessions.front().start_utc;
    w.define(FILE_ID, 0, {{0, ENUM}, {1, UINT16}, {2, UINT16}, {3, UINT32Z}, {4, UINT32}});
    w.data(FILE_ID, {4, 255, 1, 12345, fit_time(first)});
    if (o.developer_fields) {
        // developer_data_id, then the field's description.
        w.define(DEV, 207, {{3, UINT8}});
        w.data(DEV, {0});
        w.define(DEV, 206, {{0, UINT8}, {1, UINT8}, {2, UINT8}, {3, STRING, 8}});
        w.data(DEV, {0, 0, UINT16 & 0x1F}, "Power2");
    }
    // Records carry a position, a running distance and a heart rate.
    w.define(RECORD, 20, {{253, UINT32}, {0, SINT32}, {1, SINT32}, {5, UINT32}, {3, UINT8}},
             o.developer_fields ? 2 : 0);
    // This layout has no timestamp field, since the time sits in the header byte. It also has no
    // developer bytes, so with both options on, just the first record of each session carries
    // them.
    if (o.compressed_records) w.define(RECORD_C2, 20, {{0, SINT32}, {1, SINT32}, {5, UINT32}, {3, UINT8}});
    w.define(LENGTH, 101, {{253, UINT32}, {2, UINT32}, {3, UINT32}, {4, UINT32}, {12, ENUM}});
    w.define(LAP, 19,
             {{253, UINT32}, {2, UINT32}, {7, UINT32}, {8, UINT32}, {9, UINT32}, {25, ENUM}, {39, ENUM}});
    w.define(SESSION, 18,
             {{253, UINT32},
              {2, UINT32},
              {5, ENUM},
              {6, ENUM},
              {7, UINT32},
              {8, UINT32},
              {9, UINT32},
              {44, UINT16},
              {46, ENUM},
              {47, UINT16},
              {52, SINT16},
              {14, UINT16},
              {124, UINT32}});
    // The position carries on from one session to the next, while the running distance starts
    // again at 0.
    double lat = 48.8566, lon = 2.3522;
    std::int64_t end = first;
    for (const Session& s : sessions) {
        // Metres per one-second step, spread so that the last record reaches the full distance:
        // 100 m over 5 records gives 25, hence 0, 25, 50, 75, 100. The max() avoids dividing by
        // zero for a single record. Without a distance the track stands still.
        const double speed = s.distance_m && s.timer_s > 0 ? *s.distance_m / std::max(1, s.records - 1) : 0;
        for (int i = 0; i < s.records; ++i) {
            const std::uint32_t t = fit_time(s.start_utc + i);
            lat += speed / 111320.0;  // north, a metre being about 1/111320 degree
            // Scales degrees so that 180 becomes 2^31; 45 degrees gives 536870912. The step
            // through a signed 32-bit value keeps the two's complement bits of a negative angle.
            const std::uint64_t la =
                static_cast<std::uint32_t>(static_cast<std::int32_t>(lat / 180 * 2147483648.0));
            const std::uint64_t lo =
                static_cast<std::uint32_t>(static_cast<std::int32_t>(lon / 180 * 2147483648.0));
            const std::uint64_t dist = scaled(speed * i, 100);
            // The first record of each session keeps its full timestamp, giving the compressed
            // ones after it a time to count from.
            if (o.compressed_records && i > 0) w.compressed(RECORD_C2, t, {la, lo, dist, 140});
            else w.data(RECORD, {t, la, lo, dist, 140});
        }
        for (int i = 0; i < s.length_messages; ++i) {
            const std::uint32_t t = fit_time(s.start_utc + 30 * i);
            // With 5 messages and 2 idle lengths, numbers 0 to 2 are active and 3 and 4 idle. Idle
            // lengths are part of length_messages, not added to it.
            const bool active = i < s.length_messages - s.idle_lengths;
            w.data(LENGTH, {t + 30, t, 30000, 30000, active ? 1u : 0u});
        }
        const bool totals = o.totals_in_session;
        // With totals off the fields remain in the message but hold the invalid value, so the
        // layout does not change.
        auto time_or_none = [&](double secs) { return totals ? scaled(secs, 1000) : invalid(UINT32); };
        const std::uint64_t dist = totals && s.distance_m ? scaled(*s.distance_m, 100) : invalid(UINT32);
        // The session ends at the later of elapsed and timer time, with fractions of a second
        // dropped.
        const std::uint32_t stop =
            fit_time(s.start_utc + static_cast<std::int64_t>(std::max(s.elapsed_s, s.timer_s)));
        w.data(LAP, {stop, fit_time(s.start_utc), time_or_none(s.elapsed_s), time_or_none(s.timer_s), dist,
                     static_cast<std::uint64_t>(s.sport), static_cast<std::uint64_t>(s.sub_sport)});
        // The order must follow the SESSION definition above, as data() pairs by position. The
        // grade passes through 16 signed bits: -1.5 becomes -150, stored as 0xFF6A. Pool, grade
        // and speed values are written even when totals are off.
        w.data(SESSION,
               {stop, fit_time(s.start_utc), static_cast<std::uint64_t>(s.sport),
                static_cast<std::uint64_t>(s.sub_sport), time_or_none(s.elapsed_s), time_or_none(s.timer_s),
                dist, s.pool_length_m ? scaled(*s.pool_length_m, 100) : invalid(UINT16),
                s.pool_length_m ? static_cast<std::uint64_t>(s.pool_unit) : invalid(ENUM),
                s.active_lengths ? static_cast<std::uint64_t>(*s.active_lengths) : invalid(UINT16),
                s.avg_grade
                    ? static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(*s.avg_grade * 100)))
                    : invalid(SINT16),
                s.avg_speed ? scaled(*s.avg_speed, 1000) : invalid(UINT16),
                s.enhanced_avg_speed ? scaled(*s.enhanced_avg_speed, 1000) : invalid(UINT32)});
        // Keeps the latest end of the sessions, so their order in the list does not matter here.
        end = std::max<std::int64_t>(
            end, s.start_utc + static_cast<std::int64_t>(std::max(s.elapsed_s, s.timer_s)));
    }
    double timer = 0;
    for (const Session& s : sessions) timer += s.timer_s;
    w.define(ACTIVITY, 34,
             {{253, UINT32}, {0, UINT32}, {1, UINT16}, {2, ENUM}, {3, ENUM}, {4, ENUM}, {5, UINT32}});
    // The signed 64-bit offset lets a zone behind UTC subtract; an offset of 7200 puts local time
    // two hours ahead.
    const std::uint64_t local =
        o.local_offset ? fit_time(end) + static_cast<std::int64_t>(*o.local_offset) : invalid(UINT32);
    w.data(ACTIVITY, {fit_time(end), o.totals_in_session ? scaled(timer, 1000) : invalid(UINT32),
                      sessions.size(), 0, 26, 1, local});
    return w.finish(o.header_size, o.header_crc);
}

// Joins the strings as they are, without escaping, so the arguments must already be valid inside
// XML.
std::string tcx_activity(const std::string& sport, const std::string& id, const std::vector<TcxLap>& laps,
                         bool positions, const std::string& x) {
    std::string t =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\" "
        "xmlns:" +
        x +
        "=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">\n <Activities>\n  <Activity Sport=\"" +
        sport + "\">\n   <Id>" + id + "</Id>\n";
    double run = 0;
    for (const TcxLap& l : laps) {
        char num[64];
        std::snprintf(num, sizeof num, "%.1f", l.seconds);
        // The number has to be copied into the text before the next snprintf reuses the buffer.
        t += "   <Lap StartTime=\"" + l.start + "\">\n    <TotalTimeSeconds>" + num + "</TotalTimeSeconds>\n";
        std::snprintf(num, sizeof num, "%.1f", l.metres);
        t += "    <DistanceMeters>" + std::string(num) +
             "</DistanceMeters>\n    <Intensity>Active</Intensity>\n";
        t += "    <Track>\n";
        for (int k = 0; k < 2; ++k) {
            // The lap's metres are added before its second point. Laps of 1000 and 500 m therefore
            // give 0.0, 1000.0, 1000.0 and 1500.0.
            run += k ? l.metres : 0;
            std::snprintf(num, sizeof num, "%.1f", run);
            t += "     <Trackpoint><Time>" + l.start + "</Time>";
            if (positions)
                t += "<Position><LatitudeDegrees>48.85</LatitudeDegrees><LongitudeDegrees>2.35</"
                     "LongitudeDegrees>"
                     "</Position>";
            t += "<DistanceMeters>" + std::string(num) + "</DistanceMeters><Extensions><" + x + ":TPX><" + x +
                 ":Speed>3.2</" + x + ":Speed></" + x + ":TPX></Extensions></Trackpoint>\n";
        }
        t += "    </Track>\n    <Extensions><" + x + ":LX><" + x + ":AvgSpeed>3.2</" + x + ":AvgSpeed></" +
             x + ":LX></Extensions>\n   </Lap>\n";
    }
    return t + "  </Activity>\n </Activities>\n</TrainingCenterDatabase>\n";
}

std::string gpx_track(const std::string& version, const std::string& type,
                      const std::vector<std::vector<GpxPoint>>& segments) {
    // A version other than "1.0" gets the 1.1 namespace, while the version attribute repeats the
    // argument unchanged.
    const std::string ns = "http://www.topografix.com/GPX/" + std::string(version == "1.0" ? "1/0" : "1/1");
    std::string t = "<?xml version=\"1.0\"?>\n<gpx version=\"" + version + "\" creator=\"tests\" xmlns=\"" +
                    ns +
                    "\" xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v1\">\n <trk>\n";
    // The type comes before the segments, the order the GPX schema asks for.
    if (!type.empty()) t += "  <type>" + type + "</type>\n";
    for (const auto& seg : segments) {
        t += "  <trkseg>\n";
        for (const GpxPoint& p : seg) {
            char at[96];
            // Six decimals keep the position to about 0.1 m.
            std::snprintf(at, sizeof at, "   <trkpt lat=\"%.6f\" lon=\"%.6f\">", p.lat, p.lon);
            t += at;
            if (!p.time.empty()) t += "<time>" + p.time + "</time>";
            t += "<extensions><gpxtpx:TrackPointExtension><gpxtpx:hr>140</gpxtpx:hr></"
                 "gpxtpx:TrackPointExtension>"
                 "</extensions></trkpt>\n";
        }
        t += "  </trkseg>\n";
    }
    return t + " </trk>\n</gpx>\n";
}

bool write_file(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first in the condition so that the file is closed even after a short write.
    // Its result counts too, since buffered bytes may fail to reach the disk only then.
    return std::fclose(f) == 0 && ok;
}

bool write_file(const std::string& path, const std::string& text) {
    return write_file(path, Bytes(text.begin(), text.end()));
}

// An empty file and one that cannot be opened give the same result. A read error partway ends the
// loop and returns the bytes read so far.
Bytes read_file(const std::string& path) {
    Bytes out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    std::uint8_t buf[65536];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}
}  // namespace fit_fixtures
