// Workout files made in the tests: a small FIT encoder of our own (headers of
// 12 or 14 bytes, either byte order, compressed timestamps, developer fields,
// CRCs) with builders for the workouts the tests need, and TCX and GPX texts.
// The fuzz harness and the benchmark make their files with it too.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fit_fixtures {

using Bytes = std::vector<std::uint8_t>;

// Base types by their protocol numbers.
using Base = std::uint8_t;
constexpr Base ENUM = 0x00, SINT8 = 0x01, UINT8 = 0x02, SINT16 = 0x83, UINT16 = 0x84, SINT32 = 0x85,
               UINT32 = 0x86, STRING = 0x07, UINT32Z = 0x8C;
// The invalid value of a base type, to leave a field without a value.
std::uint64_t invalid(Base b);

// The protocol's CRC-16 of `n` bytes, from 0.
std::uint16_t crc16(const std::uint8_t* p, std::size_t n);

// Messages one after another, then the header and the CRC around them.
class FitWriter {
  public:
    explicit FitWriter(bool big_endian = false) : big_endian_(big_endian) {}
    struct FieldDef {
        std::uint8_t num;
        Base base;
        std::uint8_t size = 0;  // 0: the base type's size (a string's is given)
    };
    // Local type `local` (0..15) as message `global`; `developer_bytes` adds one
    // developer field of that many bytes to every data message of it.
    void define(int local, std::uint16_t global, std::vector<FieldDef> fields, int developer_bytes = 0);
    // A data message of `local` with a value per field (strings: bytes of the text).
    void data(int local, const std::vector<std::uint64_t>& values, const std::string& text = "");
    // The same with a compressed timestamp header (local 0..3, 5 bits of time).
    void compressed(int local, std::uint32_t timestamp, const std::vector<std::uint64_t>& values);
    // The whole file: a 14-byte header (its CRC, or 0 when `header_crc` is
    // false) or a 12-byte one, the messages and the file CRC.
    Bytes finish(int header_size = 14, bool header_crc = true) const;

  private:
    struct Local {
        std::vector<FieldDef> fields;
        int developer_bytes = 0;
    };
    void put(std::uint64_t v, int size);
    bool big_endian_;
    Local locals_[16];
    Bytes body_;
};

// One session of a workout file (FIT times are seconds since 1989-12-31 UTC).
struct Session {
    int sport = 1, sub_sport = 0;
    std::int64_t start_utc = 0;  // seconds since 1970
    double timer_s = 0, elapsed_s = 0;
    std::optional<double> distance_m;
    std::optional<double> avg_grade;
    std::optional<double> avg_speed, enhanced_avg_speed;  // m/s
    // Pool swims.
    std::optional<double> pool_length_m;
    int pool_unit = 0;                          // 0 metres, 1 yards
    std::optional<int> active_lengths;          // in the session
    int length_messages = 0, idle_lengths = 0;  // length messages written (active first, then idle)
    int records = 0;                            // one a second from the start
};

struct FileOptions {
    bool big_endian = false;
    int header_size = 14;
    bool header_crc = true;
    bool compressed_records = false;  // records after the first with compressed timestamps
    bool developer_fields = false;    // records with a developer field (and its description)
    bool totals_in_session = true;    // false: sessions and laps without timer time and distance
    std::optional<int> local_offset;  // activity local_timestamp less timestamp, seconds
};

// A FIT activity file of the sessions given (a multisport file for several).
Bytes fit_activity(const std::vector<Session>& sessions, const FileOptions& options = {});

// Seconds since 1970 of a UTC date and time.
std::int64_t utc(int year, int month, int day, int hour, int minute, int second);

// A TCX file of one activity: laps of (start, seconds, metres), with a
// trackpoint (time, position, distance) per lap start and end. `extension_prefix`
// names the ActivityExtension namespace's prefix ("ns3", "x"...).
struct TcxLap {
    std::string start;
    double seconds, metres;
};
std::string tcx_activity(const std::string& sport, const std::string& id, const std::vector<TcxLap>& laps,
                         bool positions = true, const std::string& extension_prefix = "ns3");

// A GPX file (version "1.0" or "1.1") of one track whose segments are lists of
// points (lat, lon, time; an empty time writes no <time>).
struct GpxPoint {
    double lat, lon;
    std::string time;
};
std::string gpx_track(const std::string& version, const std::string& type,
                      const std::vector<std::vector<GpxPoint>>& segments);

// Writes `bytes` to `path`; false when it cannot.
bool write_file(const std::string& path, const Bytes& bytes);
bool write_file(const std::string& path, const std::string& text);
// A file's bytes; empty when it cannot be read.
Bytes read_file(const std::string& path);
}  // namespace fit_fixtures
