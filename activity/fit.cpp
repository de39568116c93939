// The FIT decoder: a buffered reader over the source that keeps the file CRC
// as bytes go by, the sixteen local message definitions, and the activity
// reader that turns sessions (or laps, lengths and records) into legs.
#include "activity/fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

namespace activity {
namespace {

// Each entry is the CRC of its index as a single byte: eight shifts to the right, with 0xA001
// mixed in whenever a 1 falls out. Index 1 gives 0xC0C1. It is worked out at compile time, so
// fit_crc needs one lookup a byte.
constexpr std::array<std::uint16_t, 256> make_crc_table() {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t c = static_cast<std::uint16_t>(i);
        for (int k = 0; k < 8; ++k) c = static_cast<std::uint16_t>(c & 1 ? (c >> 1) ^ 0xA001 : c >> 1);
        t[i] = c;
    }
    return t;
}
constexpr std::array<std::uint16_t, 256> CRC_TABLE = make_crc_table();

// Base types by their low five bits: size in bytes, signedness, kind.
enum class Kind { Unsigned, Signed, Float, Text, Bytes };
struct BaseType {
    // Size of one element; a field may be larger and hold several.
    std::uint8_t size;
    Kind kind;
    bool zero_invalid;  // the "z" types: 0 is the invalid value
};
// clang-format off
constexpr std::array<BaseType, 17> BASE_TYPES{{
    {1, Kind::Unsigned, false},  // 0 enum
    {1, Kind::Signed, false},    // 1 sint8
    {1, Kind::Unsigned, false},  // 2 uint8
    {2, Kind::Signed, false},    // 3 sint16
    {2, Kind::Unsigned, false},  // 4 uint16
    {4, Kind::Signed, false},    // 5 sint32
    {4, Kind::Unsigned, false},  // 6 uint32
    {1, Kind::Text, false},      // 7 string
    {4, Kind::Float, false},     // 8 float32
    {8, Kind::Float, false},     // 9 float64
    {1, Kind::Unsigned, true},   // 10 uint8z
    {2, Kind::Unsigned, true},   // 11 uint16z
    {4, Kind::Unsigned, true},   // 12 uint32z
    {1, Kind::Bytes, false},     // 13 byte
    {8, Kind::Signed, false},    // 14 sint64
    {8, Kind::Unsigned, false},  // 15 uint64
    {8, Kind::Unsigned, true},   // 16 uint64z
}};
// clang-format on

std::uint64_t load(const std::uint8_t* p, int size, bool big_endian) {
    // Byte i of the value, counted from the lowest, comes from the front or from the back of the
    // field: 01 02 is 0x0201 little-endian and 0x0102 big-endian. Going byte by byte needs no
    // alignment and no knowledge of the machine's own order.
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= static_cast<std::uint64_t>(p[big_endian ? size - 1 - i : i]) << (8 * i);
    return v;
}

// The source read through a buffer, the CRC kept over every byte taken.
class Reader {
  public:
    explicit Reader(Source& s) : source_(s), buf_(BUFFER_BYTES) {}
    // Pointer to the next n bytes (n at most BUFFER_BYTES / 2), or null when the
    // source ends first (`failed` tells a read error from the end).
    const std::uint8_t* take(std::size_t n) {
        // The pointer handed out holds only until the next take or at_end, since fill may move or
        // overwrite the buffer.
        if (end_ - pos_ < n && !fill(n)) return nullptr;
        const std::uint8_t* p = buf_.data() + pos_;
        pos_ += n;
        total_ += n;
        // Only bytes taken enter the CRC, not those merely buffered, so it can be read at an exact
        // place in the file.
        crc_ = fit_crc(crc_, p, n);
        return p;
    }
    // True when no byte is left.
    bool at_end() { return end_ == pos_ && !fill(1); }
    std::uint16_t crc() const { return crc_; }
    void reset_crc() { crc_ = 0; }
    // Counts over the whole chain; unlike the CRC it is not reset for each file.
    std::uint64_t total() const { return total_; }
    bool failed() const { return failed_; }

    // Half of this is 131072 bytes, enough for the largest message a definition can describe: 255
    // fields and 255 developer fields of 255 bytes are 130050.
    static constexpr std::size_t BUFFER_BYTES = 1 << 18;

  private:
    // Moves the unread bytes to the front, then reads until at least n are there. False means the
    // source ended or failed first; the bytes already read stay in the buffer.
    bool fill(std::size_t n) {
        if (pos_ > 0) {
            std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
            end_ -= pos_;
            pos_ = 0;
        }
        while (end_ < n) {
            // Asks for all the free room, not just n, so that most takes need no call to the
            // source.
            const long got = source_.read(buf_.data() + end_, buf_.size() - end_);
            if (got < 0) failed_ = true;
            if (got <= 0) return false;
            end_ += static_cast<std::size_t>(got);
        }
        return true;
    }
    Source& source_;
    std::vector<std::uint8_t> buf_;
    std::size_t pos_ = 0, end_ = 0;
    std::uint64_t total_ = 0;
    std::uint16_t crc_ = 0;
    bool failed_ = false;
};

// Decodes one chained file per call of file(), with `in` and the result carried over from file to
// file. decode_fit fills the first five members by position, so their order matters.
struct Decoder {
    Reader in;
    const FitHandler& handler;
    std::array<FitDefinition, 16> defs{};
    std::uint32_t last_timestamp = 0;
    FitDecodeResult result;

    // A read error outranks the given reason, because a source that failed also looks like a file
    // that ended early. Returns false so that callers can return it directly.
    bool fail(std::string why) {
        if (in.failed()) {
            result.error = "cannot be read";
            result.io_error = true;
        } else {
            result.error = std::move(why);
        }
        return false;
    }
    bool past_data = false;  // the last take failed for the data size, not the source
    // Takes from the data part of the file: `left` is what its stated size still allows, and falls
    // only when the take succeeds. Null sets no error; cut_short words it from past_data.
    const std::uint8_t* take(std::size_t n, std::uint64_t& left) {
        past_data = n > left;
        if (past_data) return nullptr;
        const std::uint8_t* p = in.take(n);
        if (p) left -= n;
        return p;
    }
    // A message running past the data size, or a file ending before it.
    bool cut_short() {
        return fail(past_data ? "damaged: a FIT message runs past the end of its data"
                              : "cut short: the FIT data ends early");
    }

    // Reads one definition into its slot, replacing what was there. False with an empty error
    // means the bytes ran out, and file() then words the error.
    bool definition(std::uint8_t header, std::uint64_t& left) {
        const std::uint8_t* fixed = take(5, left);
        if (!fixed) return false;
        FitDefinition& d = defs[header & 0x0F];
        d = FitDefinition{};
        // -1 marks a field number the message lacks; value and text test for it.
        d.index.fill(-1);
        d.big_endian = fixed[1] == 1;
        if (fixed[1] > 1) return fail("damaged: a FIT definition of an unknown byte order");
        d.global = static_cast<std::uint16_t>(load(fixed + 2, 2, d.big_endian));
        const int count = fixed[4];
        // Three bytes for each field: its number, its size and its base type.
        const std::uint8_t* f = take(3u * count, left);
        if (!f && count) return false;
        std::uint32_t at = 0;
        for (int i = 0; i < count; ++i) {
            // The offset is the sum of the sizes before it. With at most 255 fields of 255 bytes
            // it stays under 65026, so 16 bits hold it.
            FitField field{f[3 * i], f[3 * i + 1], f[3 * i + 2], static_cast<std::uint16_t>(at)};
            at += field.size;
            // When a field number is repeated, the first one is found by number; the later ones
            // still count toward the size.
            if (d.index[field.num] < 0) d.index[field.num] = static_cast<std::int16_t>(d.fields.size());
            // A time stamp counts only as a 4-byte uint32 (base type 6), so data() can load four
            // bytes without further checks.
            if (field.num == FIT_TIMESTAMP_FIELD && field.size == 4 && (field.base & 0x1F) == 6)
                d.timestamp_at = field.offset;
            d.fields.push_back(field);
        }
        if (header & 0x20) {  // developer fields: only their sizes matter here
            const std::uint8_t* n = take(1, left);
            if (!n) return false;
            const std::uint8_t* dev = take(3u * n[0], left);
            if (!dev && n[0]) return false;
            for (int i = 0; i < n[0]; ++i) at += dev[3 * i + 1];
        }
        // Developer fields are counted in, so that data() takes the whole message and the next
        // header byte is found where it should be.
        d.size = at;
        d.defined = true;
        return true;
    }

    // Takes one data message, works out its time and hands it to the handler if wanted. As in
    // definition, false with an empty error means the bytes ran out.
    bool data(int local, std::optional<std::uint32_t> compressed_offset, std::uint64_t& left) {
        const FitDefinition& d = defs[local];
        if (!d.defined) return fail("damaged: a FIT data message without its definition");
        const std::uint8_t* body = take(d.size, left);
        if (!body && d.size) return false;
        // The message only points at the definition and the buffer, so a handler must copy what it
        // keeps before it returns.
        FitMessage m;
        m.def = &d;
        m.bytes = body;
        if (compressed_offset) {
            const std::uint32_t off = *compressed_offset;
            // The header carries just the low five bits of the time, and a value below the last
            // one's means they have wrapped. After 59 (32 + 27) an offset of 5 gives 32 + 5 = 37,
            // and 32 more makes 69, ten seconds later.
            std::uint32_t t = (last_timestamp & ~0x1Fu) + off;
            if (off < (last_timestamp & 0x1Fu)) t += 0x20;
            last_timestamp = m.timestamp = t;
        } else if (d.timestamp_at >= 0) {
            const auto t = static_cast<std::uint32_t>(load(body + d.timestamp_at, 4, d.big_endian));
            // All ones is the invalid value; it leaves the last time as it was for later
            // compressed headers.
            if (t != 0xFFFFFFFFu) last_timestamp = m.timestamp = t;
        }
        // The filter comes after the time is worked out, because compressed headers build on the
        // stamps of unwanted messages too.
        if (d.global < 256 && handler.wanted[d.global] && handler.on_message) handler.on_message(m);
        return true;
    }

    // One file of the chain; false at a fault.
    bool file() {
        // The closing CRC covers header and data, so it starts anew before the first header byte.
        in.reset_crc();
        const std::uint8_t* size = in.take(1);
        if (!size) return fail("cut short: no FIT header");
        if (*size != 12 && *size != 14)
            return fail("not a FIT file (a header of " + std::to_string(*size) + " bytes)");
        const std::uint8_t* h = in.take(*size - 1u);
        if (!h) return fail("cut short: no whole FIT header");
        std::uint8_t header[14];
        header[0] = *size;
        std::memcpy(header + 1, h, *size - 1u);
        if (std::memcmp(header + 8, ".FIT", 4) != 0) return fail("not a FIT file (no .FIT mark)");
        // The upper four bits are the major protocol version; up to 2 is accepted.
        if (header[1] >> 4 > 2)
            return fail("FIT protocol version " + std::to_string(header[1] >> 4) + ", which is not known");
        if (*size == 14) {
            const std::uint16_t stated = static_cast<std::uint16_t>(header[12] | header[13] << 8);
            // A stated CRC of 0 means the header's was not filled in; the closing CRC still covers
            // these bytes.
            if (stated != 0 && stated != fit_crc(0, header, 12))
                return fail("damaged: the FIT header's CRC does not match");
        }
        // The size is the file's own claim, up to 4 GB. It serves only as a countdown, and nothing
        // is allocated from it.
        const std::uint64_t data_size = load(header + 4, 4, false);
        std::uint64_t left = data_size;
        // A chained file must bring its own definitions and its own first time stamp.
        defs = {};
        last_timestamp = 0;
        // The handler gets the file's number counted from 0, before the count is raised; read_fit
        // uses it as an index.
        if (handler.on_file) handler.on_file(result.files);
        ++result.files;
        while (left > 0) {
            const std::uint8_t* hp = take(1, left);
            if (!hp) return cut_short();
            const std::uint8_t hdr = *hp;
            bool ok;
            // The top bit is tested first, because a compressed header uses the lower bits
            // otherwise: two for the local type and five for the time. 0xA5 is local type 1 with
            // offset 5.
            if (hdr & 0x80) ok = data((hdr >> 5) & 0x03, hdr & 0x1Fu, left);
            else if (hdr & 0x40) ok = definition(hdr, left);
            else ok = data(hdr & 0x0F, std::nullopt, left);
            // An empty error means a take came back null, which only cut_short can put into words.
            if (!ok) return result.error.empty() ? cut_short() : false;
            // Checked after each message and over the whole chain, so it also bounds sources whose
            // size was not checked beforehand.
            if (in.total() > MAX_FILE_BYTES) return fail("larger than 64 MB, more than any workout file");
        }
        // Must be read before the next take, which would mix the two stored CRC bytes into it.
        const std::uint16_t computed = in.crc();
        const std::uint8_t* c = in.take(2);
        if (!c) return fail("cut short: the FIT file's CRC is missing");
        if (static_cast<std::uint16_t>(c[0] | c[1] << 8) != computed)
            return fail("damaged: the FIT file's CRC does not match");
        return true;
    }
};
}  // namespace

// Goes on from the CRC passed in, so pieces taken one after another give the same result as the
// whole at once; start with 0.
std::uint16_t fit_crc(std::uint16_t crc, const std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ CRC_TABLE[(crc ^ bytes[i]) & 0xFF]);
    return crc;
}

// The field as a number, or none when it is absent, holds its type's invalid value, or is text,
// raw bytes or of an unknown type.
std::optional<double> FitMessage::value(int num, double scale, double offset) const {
    const int i = def->index[static_cast<std::size_t>(num & 0xFF)];
    if (i < 0) return std::nullopt;
    const FitField& f = def->fields[static_cast<std::size_t>(i)];
    const int base = f.base & 0x1F;
    if (base >= static_cast<int>(BASE_TYPES.size())) return std::nullopt;
    const BaseType& t = BASE_TYPES[static_cast<std::size_t>(base)];
    // A field smaller than its type is refused, so the load stays inside the field. A larger one
    // is an array, of which the first element is taken.
    if (f.size < t.size || t.kind == Kind::Text || t.kind == Kind::Bytes) return std::nullopt;
    const std::uint64_t raw = load(bytes + f.offset, t.size, def->big_endian);
    const int bits = 8 * t.size;
    // All ones in the type's width. Shifting a 64-bit value by 64 is undefined, so that width has
    // its own case.
    const std::uint64_t all = bits == 64 ? ~0ull : (1ull << bits) - 1;
    double v = 0;
    switch (t.kind) {
        case Kind::Unsigned:
            if (t.zero_invalid ? raw == 0 : raw == all) return std::nullopt;
            v = static_cast<double>(raw);
            break;
        case Kind::Signed: {
            if (raw == all >> 1) return std::nullopt;  // the largest positive value
            const std::uint64_t sign = 1ull << (bits - 1);
            // Extends the sign from the type's width to 64 bits: for a sint16, 0xFFFE ^ 0x8000 is
            // 0x7FFE, and less 0x8000 that is -2.
            v = static_cast<double>(static_cast<std::int64_t>((raw ^ sign) - sign));
            break;
        }
        case Kind::Float:
            if (raw == all) return std::nullopt;
            if (t.size == 4) {
                float x;
                const auto r32 = static_cast<std::uint32_t>(raw);
                // Copies the bits into a float, since a cast would convert the integer's value
                // instead.
                std::memcpy(&x, &r32, 4);
                v = x;
            } else {
                std::memcpy(&v, &raw, 8);
            }
            // Infinities and the other NaNs are refused too, so callers can compare and add what
            // they get.
            if (!std::isfinite(v)) return std::nullopt;
            break;
        default: return std::nullopt;
    }
    // Scale first, then offset: a raw 2600 with scale 5 and offset 500 is 20.
    return v / scale - offset;
}

std::optional<std::string> FitMessage::text(int num) const {
    const int i = def->index[static_cast<std::size_t>(num & 0xFF)];
    if (i < 0) return std::nullopt;
    const FitField& f = def->fields[static_cast<std::size_t>(i)];
    if ((f.base & 0x1F) != 7) return std::nullopt;
    const char* p = reinterpret_cast<const char*>(bytes + f.offset);
    // A text that fills its field may have no closing zero, so the length is bounded by the
    // field's size.
    const std::string s(p, strnlen(p, f.size));
    if (s.empty()) return std::nullopt;
    return s;
}

FitDecodeResult decode_fit(Source& source, const FitHandler& handler) {
    Decoder d{Reader(source), handler, {}, 0, {}};
    // Chained files follow one another directly. The body runs at least once, so an empty source
    // is reported as having no header.
    do {
        if (!d.file()) return d.result;
    } while (!d.in.at_end());
    // at_end is also true after a read error, which must not pass for a proper end.
    if (d.in.failed()) d.fail("");
    return d.result;
}
}  // namespace activity

// ---- The activity reader ----

namespace activity {
namespace {

// Field numbers of the messages read (the protocol's profile).
constexpr int S_START = 2, S_SPORT = 5, S_SUB_SPORT = 6, S_ELAPSED = 7, S_TIMER = 8, S_DISTANCE = 9,
              S_AVG_SPEED = 14, S_POOL_LENGTH = 44, S_POOL_UNIT = 46, S_ACTIVE_LENGTHS = 47, S_AVG_GRADE = 52,
              S_ENHANCED_AVG_SPEED = 124;
constexpr int L_START = 2, L_TIMER = 8, L_DISTANCE = 9, L_SPORT = 25, L_SUB_SPORT = 39, L_ACTIVE_LENGTHS = 40;
constexpr int FILE_TYPE = 0, ACTIVITY_TIMER = 0, ACTIVITY_LOCAL_TIME = 5, SPORT_SPORT = 0,
              SPORT_SUB_SPORT = 1, LENGTH_START = 2, LENGTH_TYPE = 12, RECORD_LAT = 0, RECORD_LONG = 1,
              RECORD_DISTANCE = 5;
constexpr int FILE_TYPE_ACTIVITY = 4, LENGTH_ACTIVE = 1, POOL_STATUTE = 1;
// A pause of the timer writes no records: a longer gap between two is not moving time.
constexpr double RECORD_PAUSE_S = 60;
// Positions are stored as signed 32-bit parts of a half circle: 2^31 stands for 180 degrees, so
// 2^30 is 90.
constexpr double SEMICIRCLE_DEG = 180.0 / 2147483648.0;

using Opt = std::optional<double>;

// An empty member means the file did not give the value, which leg_of treats differently from 0.
struct Session {
    Opt start, end, timer, elapsed, distance, avg_speed, pool_length, pool_unit, active_lengths, avg_grade,
        sport, sub_sport;
};
struct Lap {
    Opt start, end, timer, distance, active_lengths, sport, sub_sport;
};
struct Length {
    std::uint32_t start;
    bool active;
};
// What the records of one leg add up to.
struct Records {
    int count = 0;
    // Times as the file has them, not yet shifted to 1970.
    std::uint32_t first = 0, last = 0;
    double moving = 0;
    // Records carry a running total, so the distance covered is the spread between these two.
    Opt dist_min, dist_max;
    // Metres along the positions, for files whose records hold no distance.
    double path = 0;
    bool has_position = false;
    // The last position accepted, from which the next step of the path is measured.
    double lat = 0, lon = 0;
};
// What one file of the chain holds. The first pass fills all but the records and the ordered
// starts, which belong to the second.
struct ChainFile {
    Opt type;
    std::vector<Session> sessions;
    std::vector<Lap> laps;
    std::vector<Length> lengths;
    Opt activity_time, activity_local, activity_timer;
    Opt sport, sub_sport;
    std::vector<Records> records;  // one per session (or one for a file without any)
    // The sessions' starts in order, each with the last session (in file order)
    // started by then: a record finds its session in a few steps, however many.
    std::vector<std::pair<double, std::size_t>> started;
};

// Values below FIT_FIRST_DATE do not count as moments, so leg_of goes on to the next source for a
// start.
bool date(const Opt& t) { return t && *t >= FIT_FIRST_DATE; }

// A field's value as the profile has it: every field read here holds 32 bits
// at most, every enum 8. A value beyond (a wider or a floating type in a
// damaged file) is none, so each value kept can become the integer it stands for.
Opt field(const FitMessage& m, int num, double scale = 1) {
    // The range is checked on the raw value, before scaling, so the limits are those of a 32-bit
    // field.
    const Opt v = m.value(num);
    if (!v || *v < -2147483648.0 || *v > 4294967295.0) return std::nullopt;
    return *v / scale;
}
Opt enum_field(const FitMessage& m, int num) {
    const Opt v = m.value(num);
    if (!v || *v < 0 || *v > 255) return std::nullopt;
    return v;
}

// Adds one member over the laps and skips laps without it. None means that no lap had it, which
// keeps a missing total apart from a total of 0.
Opt sum_of(const std::vector<const Lap*>& laps, Opt Lap::*field) {
    Opt total;
    for (const Lap* l : laps)
        if (l->*field) total = total.value_or(0) + *(l->*field);
    return total;
}

// Gathers the first pass into one ChainFile per chained file. Going over a limit sets `error` and
// drops the item; decoding goes on, and read_fit refuses the file afterwards.
struct Collector {
    std::vector<ChainFile> files;
    std::size_t sessions = 0, laps = 0, lengths = 0;  // in all the files so far, against the limits
    std::string error;

    void begin_file() {
        if (files.size() >= FIT_MAX_CHAINED_FILES) return too_many("files chained");
        files.emplace_back();
    }

    void message(const FitMessage& m) {
        // Keeps back() valid even if a message comes before any begin_file.
        if (files.empty()) files.emplace_back();
        ChainFile& f = files.back();
        auto t = [&](int n, double scale = 1) { return field(m, n, scale); };
        auto e = [&](int n) { return enum_field(m, n); };
        switch (m.global()) {
            case FIT_FILE_ID: f.type = e(FILE_TYPE); break;
            case FIT_SPORT:
                f.sport = e(SPORT_SPORT);
                f.sub_sport = e(SPORT_SUB_SPORT);
                break;
            case FIT_ACTIVITY:
                if (m.timestamp) f.activity_time = m.timestamp;
                f.activity_local = t(ACTIVITY_LOCAL_TIME);
                // Times are stored in thousandths of a second and distances in hundredths of a
                // metre: a timer of 3600000 is one hour.
                f.activity_timer = t(ACTIVITY_TIMER, 1000);
                break;
            case FIT_SESSION: {
                // Compares before counting, so exactly FIT_MAX_SESSIONS are kept and the next one
                // is refused.
                if (sessions++ >= FIT_MAX_SESSIONS) return too_many("sessions");
                Session s;
                s.start = t(S_START);
                if (m.timestamp) s.end = m.timestamp;
                s.timer = t(S_TIMER, 1000);
                s.elapsed = t(S_ELAPSED, 1000);
                s.distance = t(S_DISTANCE, 100);
                // The enhanced field holds the same value with room for more; the
                // short one is only what older devices write.
                s.avg_speed = t(S_ENHANCED_AVG_SPEED, 1000);
                if (!s.avg_speed) s.avg_speed = t(S_AVG_SPEED, 1000);
                s.pool_length = t(S_POOL_LENGTH, 100);
                s.pool_unit = e(S_POOL_UNIT);
                s.active_lengths = t(S_ACTIVE_LENGTHS);
                s.avg_grade = t(S_AVG_GRADE, 100);
                s.sport = e(S_SPORT);
                s.sub_sport = e(S_SUB_SPORT);
                f.sessions.push_back(s);
                break;
            }
            case FIT_LAP: {
                if (laps++ >= FIT_MAX_LAPS) return too_many("laps");
                Lap l;
                l.start = t(L_START);
                if (m.timestamp) l.end = m.timestamp;
                l.timer = t(L_TIMER, 1000);
                l.distance = t(L_DISTANCE, 100);
                l.active_lengths = t(L_ACTIVE_LENGTHS);
                l.sport = e(L_SPORT);
                l.sub_sport = e(L_SUB_SPORT);
                f.laps.push_back(l);
                break;
            }
            case FIT_LENGTH: {
                if (lengths++ >= FIT_MAX_LENGTHS) return too_many("lengths");
                const Opt start = t(LENGTH_START);
                const Opt type = e(LENGTH_TYPE);
                // A length without a start of its own falls back on its message's time stamp. The
                // cast fits, since field() lets nothing above 32 bits through.
                f.lengths.push_back({start && *start >= 0 ? static_cast<std::uint32_t>(*start) : m.timestamp,
                                     type && *type == LENGTH_ACTIVE});
                break;
            }
            default: break;
        }
    }
    void too_many(const char* what) {
        // The first limit passed is the one reported.
        if (error.empty()) error = std::string("more ") + what + " than any workout has";
    }
};

// Sorts the starts, then carries the highest session number forward. Session 0 starting at 100 and
// session 1 at 50 give (50, 1), (100, 0), and the second becomes (100, 1), so a record at 120 goes
// to session 1. Must run before session_of.
void order_starts(ChainFile& f) {
    f.started.clear();
    for (std::size_t i = 0; i < f.sessions.size(); ++i)
        if (f.sessions[i].start) f.started.emplace_back(*f.sessions[i].start, i);
    std::sort(f.started.begin(), f.started.end());
    for (std::size_t k = 1; k < f.started.size(); ++k)
        f.started[k].second = std::max(f.started[k].second, f.started[k - 1].second);
}

// The session a moment belongs to: the last one started by then (the first for
// anything earlier).
std::size_t session_of(const ChainFile& f, double t) {
    const auto after = std::upper_bound(f.started.begin(), f.started.end(), t,
                                        [](double at, const auto& s) { return at < s.first; });
    // Also gives 0 when no session has a start, so the index is valid as long as the file has one
    // slot for records.
    return after == f.started.begin() ? 0 : std::prev(after)->second;
}

void add_record(Records& r, const FitMessage& m) {
    const std::uint32_t ts = m.timestamp;
    if (ts) {
        // Stamps that repeat or go back add nothing, and the first test keeps the unsigned
        // difference from wrapping. Records at 100, 101 and 200 give 1 second: the gap of 99 is a
        // pause.
        if (r.count > 0 && ts > r.last && ts - r.last <= RECORD_PAUSE_S) r.moving += ts - r.last;
        if (r.count == 0) r.first = ts;
        if (r.count == 0 || ts > r.last) r.last = ts;
    }
    ++r.count;
    if (const Opt d = field(m, RECORD_DISTANCE, 100)) {
        r.dist_min = r.dist_min ? std::min(*r.dist_min, *d) : *d;
        r.dist_max = r.dist_max ? std::max(*r.dist_max, *d) : *d;
    }
    const Opt lat = field(m, RECORD_LAT), lon = field(m, RECORD_LONG);
    if (lat && lon) {
        const double la = *lat * SEMICIRCLE_DEG, lo = *lon * SEMICIRCLE_DEG;
        // A position outside the globe is skipped, and the path goes on from the last good one.
        if (std::fabs(la) <= 90 && std::fabs(lo) <= 180) {
            if (r.has_position) r.path += great_circle_m(r.lat, r.lon, la, lo);
            r.has_position = true;
            r.lat = la;
            r.lon = lo;
        }
    }
}

// Whether a lap or length starts within the session, with one second of slack at the front for
// rounded times. Without a start on either side the answer is no.
bool in_session(const Opt& start, const Session& s) {
    if (!start || !s.start) return false;
    // The end is the session's time stamp, else its start plus the elapsed time, else open.
    const double end = s.end ? *s.end : s.elapsed ? *s.start + *s.elapsed : 1e18;
    return *start >= *s.start - 1 && *start <= end;
}

// The offset of local time the activity message records: the local time less
// UTC at its end, to the nearest quarter hour (the zones' own steps).
std::optional<int> local_offset(const ChainFile& f) {
    if (!date(f.activity_time) || !date(f.activity_local)) return std::nullopt;
    const double off = *f.activity_local - *f.activity_time;
    // The two clocks may differ by a little: 7199 seconds is 7.999 quarters, rounds to 8 and gives
    // 7200, two hours east.
    const double quarters = std::round(off / 900);
    // More than 14 hours either way is no zone, so the offset counts as not given.
    if (std::fabs(quarters) > 14 * 4) return std::nullopt;
    return static_cast<int>(quarters * 900);
}

// The pointers lead into f.laps and hold only while that vector is unchanged.
std::vector<const Lap*> laps_of(const ChainFile& f, const Session& s) {
    std::vector<const Lap*> laps;
    for (const Lap& l : f.laps)
        if (in_session(l.start, s)) laps.push_back(&l);
    return laps;
}

// Whether a session needs its records: totals that neither it nor its laps give.
bool needs_records(const ChainFile& f, const Session& s) {
    const std::vector<const Lap*> laps = laps_of(f, s);
    // The activity's timer covers the whole file, so it can stand for a session only when there is
    // just one. Keep these tests in step with the fallbacks in leg_of, or a leg may go without
    // records it needs.
    const bool timer = s.timer || sum_of(laps, &Lap::timer) || (f.sessions.size() == 1 && f.activity_timer);
    const bool distance = s.distance || sum_of(laps, &Lap::distance);
    return !timer || !distance;
}

// Builds a leg by taking each value from the best source that has it: the session, then its laps,
// then the file or the records. Without a second pass the records are empty and their fallbacks do
// nothing.
Leg leg_of(const ChainFile& f, const Session& s, const Records& r) {
    const std::vector<const Lap*> laps = laps_of(f, s);
    Leg leg;
    Opt start = s.start;
    if (!date(start) && !laps.empty()) start = laps.front()->start;
    if (!date(start) && r.count > 0) start = r.first;
    // 0 marks a missing start; read_fit refuses the whole file for it.
    leg.start_utc = date(start) ? static_cast<std::int64_t>(*start) + FIT_EPOCH : 0;
    leg.local_offset = local_offset(f);

    // The first lap in file order that has the member speaks for the session.
    auto first_lap = [&](Opt Lap::*field) -> Opt {
        for (const Lap* l : laps)
            if (l->*field) return l->*field;
        return std::nullopt;
    };
    const Opt sport = s.sport ? s.sport : first_lap(&Lap::sport) ? first_lap(&Lap::sport) : f.sport;
    const Opt sub = s.sub_sport                  ? s.sub_sport
                    : first_lap(&Lap::sub_sport) ? first_lap(&Lap::sub_sport)
                                                 : f.sub_sport;
    leg.sport = sport ? static_cast<int>(*sport) : SPORT_GENERIC;
    leg.sub_sport = sub ? static_cast<int>(*sub) : SUB_SPORT_GENERIC;

    Opt timer = s.timer ? s.timer : sum_of(laps, &Lap::timer);
    // Also covers the made-up session of a file that has none.
    if (!timer && f.sessions.size() <= 1) timer = f.activity_timer;
    // A single record has no gap to measure, so it says nothing about time.
    if (!timer && r.count > 1) timer = r.moving;
    leg.timer_seconds = timer.value_or(0);

    leg.distance_m = s.distance ? s.distance : sum_of(laps, &Lap::distance);
    // A distance that never changes is no measurement, and the next source is tried. Using the
    // spread makes a total running from 500 to 5500 count as 5000.
    if (!leg.distance_m && r.dist_max && *r.dist_max > *r.dist_min)
        leg.distance_m = *r.dist_max - *r.dist_min;
    if (!leg.distance_m && r.has_position && r.path > 0) leg.distance_m = r.path;
    // Last resort, which needs the timer settled above: 2.5 m/s over 1200 seconds is 3000 m.
    if (!leg.distance_m && s.avg_speed && *s.avg_speed > 0 && leg.timer_seconds > 0)
        leg.distance_m = *s.avg_speed * leg.timer_seconds;
    leg.has_positions = r.has_position;
    leg.avg_grade = s.avg_grade;

    // Lengths are of use only with the pool's length, so without it both stay unset.
    if (s.pool_length && *s.pool_length > 0) {
        leg.pool_length_m = *s.pool_length;
        leg.pool_in_yards = s.pool_unit && *s.pool_unit == POOL_STATUTE;
        Opt lengths = s.active_lengths ? s.active_lengths : sum_of(laps, &Lap::active_lengths);
        if (!lengths && !f.lengths.empty()) {
            int active = 0;
            // Only active lengths within this session count; rests and the lengths of other legs
            // are left out.
            for (const Length& l : f.lengths)
                if (l.active && in_session(static_cast<double>(l.start), s)) ++active;
            lengths = active;
        }
        // Sums over laps can pass what an int holds, and such a cast would be undefined.
        if (lengths && *lengths >= 0 && *lengths <= INT32_MAX)
            leg.active_lengths = static_cast<int>(*lengths);
    }
    return leg;
}
}  // namespace

// Gathers sessions, laps and lengths in a first pass, reads the records in a second one if some
// total is missing, then makes the legs. The source must be at its start. On an error no legs are
// returned.
ReadResult read_fit(Source& source) {
    ReadResult out;
    out.format = Format::Fit;
    Collector c;
    FitHandler first;
    // Records are not asked for here; the decoder still walks over them and checks the CRC.
    for (auto g : {FIT_FILE_ID, FIT_SPORT, FIT_SESSION, FIT_LAP, FIT_ACTIVITY, FIT_LENGTH})
        first.wanted[g] = true;
    first.on_file = [&](int) { c.begin_file(); };
    first.on_message = [&](const FitMessage& m) { c.message(m); };
    FitDecodeResult r = decode_fit(source, first);
    // A fault of the file itself is reported ahead of a limit passed.
    if (r.error.empty()) r.error = c.error;
    if (!r.error.empty()) {
        out.error = r.error;
        out.io_error = r.io_error;
        return out;
    }
    // Only sessions without totals of their own (or of their laps) need the
    // records: a second pass over the file, for them alone.
    bool second_pass = false;
    for (ChainFile& f : c.files) {
        // A file without a type is taken for an activity. For other types `records` stays empty,
        // which the second pass takes as a sign to skip them.
        if (f.type && *f.type != FILE_TYPE_ACTIVITY) continue;
        // At least one slot, so that a file without sessions can gather its records as one leg.
        f.records.resize(std::max<std::size_t>(f.sessions.size(), 1));
        if (f.sessions.empty()) second_pass = true;
        for (const Session& s : f.sessions) second_pass = second_pass || needs_records(f, s);
    }
    if (second_pass) {
        if (!source.rewind()) {
            out.error = "cannot be read";
            out.io_error = true;
            return out;
        }
        // session_of searches these starts, so they must be ready before the first record arrives.
        for (ChainFile& f : c.files) order_starts(f);
        int file = -1;
        FitHandler records;
        records.wanted[FIT_RECORD] = true;
        // The first pass added one entry for each file begun, so the same number finds it again.
        records.on_file = [&](int n) { file = n; };
        records.on_message = [&](const FitMessage& m) {
            if (file < 0 || file >= static_cast<int>(c.files.size())) return;
            ChainFile& f = c.files[static_cast<std::size_t>(file)];
            if (f.records.empty()) return;
            add_record(f.records[session_of(f, m.timestamp)], m);
        };
        const FitDecodeResult again = decode_fit(source, records);
        if (!again.error.empty()) {
            out.error = again.error;
            out.io_error = again.io_error;
            return out;
        }
    }
    Opt other_type;
    for (const ChainFile& f : c.files) {
        if (f.type && *f.type != FILE_TYPE_ACTIVITY) {
            other_type = f.type;
            continue;
        }
        if (f.sessions.empty()) {
            // Neither sessions nor records: this file of the chain adds no leg, but the others
            // still may.
            if (f.records.empty() || f.records[0].count == 0) continue;
            // Stands for the whole file. Having no start, it matches no laps, so the leg starts at
            // the first record and its time comes from the activity message or the records.
            Session whole;
            whole.sport = f.sport;
            whole.sub_sport = f.sub_sport;
            out.legs.push_back(leg_of(f, whole, f.records[0]));
            continue;
        }
        // `records` was sized to the sessions above, so the same index serves both.
        for (std::size_t i = 0; i < f.sessions.size(); ++i)
            out.legs.push_back(leg_of(f, f.sessions[i], f.records[i]));
    }
    // One leg without a start refuses the whole file, so its other legs are not entered without
    // it.
    for (const Leg& l : out.legs)
        if (l.start_utc == 0) {
            out.error = "damaged: an activity without a start time";
            out.legs.clear();
            return out;
        }
    // Files of another type are named only when nothing else gave a leg; in a chain of several,
    // the last one's type is shown.
    if (out.legs.empty())
        out.error = other_type ? "no activity in it (a FIT file of type " +
                                     std::to_string(static_cast<int>(*other_type)) + ", not a workout)"
                               : "no activity in it";
    return out;
}
}  // namespace activity
