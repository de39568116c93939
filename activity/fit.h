// The FIT protocol: a decoder of its messages (both headers, definitions in
// either byte order, compressed timestamps, developer fields skipped, invalid
// values, chained files, CRCs), and the activity reader on top of it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activity/activity.h"

namespace activity {

// FIT times count seconds from 1989-12-31 00:00 UTC; values below 0x10000000
// are times since the device was switched on, not dates.
constexpr std::int64_t FIT_EPOCH = 631065600;
constexpr std::uint32_t FIT_FIRST_DATE = 0x10000000;

// Global message numbers the reader uses.
constexpr std::uint16_t FIT_FILE_ID = 0, FIT_SPORT = 12, FIT_SESSION = 18, FIT_LAP = 19, FIT_RECORD = 20,
                        FIT_EVENT = 21, FIT_ACTIVITY = 34, FIT_LENGTH = 101;
constexpr int FIT_TIMESTAMP_FIELD = 253;

// More than these in one file, counted over all the FIT files chained in it,
// is no workout (and would only cost memory): such a file is refused.
constexpr std::size_t FIT_MAX_CHAINED_FILES = 1000, FIT_MAX_SESSIONS = 1000, FIT_MAX_LAPS = 20000,
                      FIT_MAX_LENGTHS = 100000;

struct FitField {
    std::uint8_t num = 0, size = 0, base = 0;
    std::uint16_t offset = 0;
};

struct FitDefinition {
    bool defined = false, big_endian = false;
    std::uint16_t global = 0;
    std::vector<FitField> fields;
    std::array<std::int16_t, 256> index{};  // field number -> place in `fields`, -1 none
    std::uint32_t size = 0;                 // the data message's bytes, developer fields included
    int timestamp_at = -1;                  // offset of a uint32 timestamp field, -1 none
};

// One data message while it is being handed out.
struct FitMessage {
    const FitDefinition* def = nullptr;
    const std::uint8_t* bytes = nullptr;
    std::uint32_t timestamp = 0;  // its own or its compressed timestamp; 0 when it has none
    std::uint16_t global() const { return def->global; }
    // The first value of field `num` divided by `scale` less `offset`; nothing
    // when the message lacks it or holds the invalid value of its base type.
    std::optional<double> value(int num, double scale = 1, double offset = 0) const;
    std::optional<std::string> text(int num) const;
};

struct FitDecodeResult {
    std::string error;  // empty when the whole file was sound
    bool io_error = false;
    int files = 0;  // FIT files in the chain
};

struct FitHandler {
    std::array<bool, 256> wanted{};    // global numbers (below 256) handed out
    std::function<void(int)> on_file;  // a file of the chain starts (0, 1, ...)
    std::function<void(const FitMessage&)> on_message;
};

// Decodes every FIT file chained in `source`, handing out the wanted data
// messages. Stops at the first fault: a bad header, a message that does not fit,
// a file cut short, a CRC that does not match, more than MAX_FILE_BYTES.
FitDecodeResult decode_fit(Source& source, const FitHandler& handler);

// The legs of the activity files in `source` (activity/activity.h).
ReadResult read_fit(Source& source);

// CRC-16 of the protocol (polynomial 0xA001, reflected, start 0).
std::uint16_t fit_crc(std::uint16_t crc, const std::uint8_t* bytes, std::size_t n);
}  // namespace activity
