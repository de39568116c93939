// Reading an activity file: the format from its first bytes, then its reader;
// sources over files and memory; calendar and distance helpers of the readers.
#include "activity/activity.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "activity/fit.h"
#include "activity/xml.h"
#include "platform/input.h"

namespace activity {

// The closures share one position through a shared_ptr, so copies of the Source move together.
Source memory_source(std::span<const std::uint8_t> bytes) {
    auto pos = std::make_shared<std::size_t>(0);
    Source s;
    s.read = [bytes, pos](std::uint8_t* buf, std::size_t n) -> long {
        // The position never passes the size, so the subtraction cannot wrap; at the end k is 0,
        // which callers read as the end.
        const std::size_t k = std::min(n, bytes.size() - *pos);
        std::memcpy(buf, bytes.data() + *pos, k);
        *pos += k;
        return static_cast<long>(k);
    };
    s.rewind = [pos] {
        *pos = 0;
        return true;
    };
    return s;
}

namespace {
// A source that peeks at the first bytes and hands them out again.
struct Peeked {
    std::uint8_t head[12] = {};
    std::size_t have = 0;
};

// The size byte must be 12 or 14 and the mark must fill bytes 8 to 11, so fewer than 12 bytes
// cannot match.
bool is_fit_header(const std::uint8_t* b, std::size_t n) {
    return n >= 12 && (b[0] == 12 || b[0] == 14) && std::memcmp(b + 8, ".FIT", 4) == 0;
}
}  // namespace

ReadResult read_activity(Source& source) {
    Peeked p;
    // A read may give fewer bytes than asked, so it is repeated; a file shorter than 12 bytes
    // leaves the loop early and goes to the XML reader.
    while (p.have < sizeof p.head) {
        const long n = source.read(p.head + p.have, sizeof p.head - p.have);
        if (n < 0) {
            ReadResult r;
            r.error = "cannot be read";
            r.io_error = true;
            return r;
        }
        if (n == 0) break;
        p.have += static_cast<std::size_t>(n);
    }
    // The chosen reader must see the peeked bytes again from the start.
    if (!source.rewind()) {
        ReadResult r;
        r.error = "cannot be read";
        r.io_error = true;
        return r;
    }
    if (is_fit_header(p.head, p.have)) return read_fit(source);
    return read_xml(source);
}

ReadResult read_activity_file(const std::string& path) {
    auto file = std::make_shared<plat::InputFile>();
    if (!file->open(path)) {
        ReadResult r;
        r.error = std::string("cannot be read (") + std::strerror(plat::input_error()) + ")";
        r.io_error = true;
        return r;
    }
    if (file->size() > MAX_FILE_BYTES) {
        ReadResult r;
        r.error = "larger than 64 MB, more than any workout file";
        return r;
    }
    Source s;
    // Both closures hold the file, which therefore lives as long as the Source or a copy of it.
    s.read = [file](std::uint8_t* buf, std::size_t n) { return file->read(buf, n); };
    s.rewind = [file] { return file->rewind(); };
    ReadResult r = read_activity(s);
    if (r.io_error) r.error = std::string("cannot be read (") + std::strerror(plat::input_error()) + ")";
    return r;
}

std::int64_t unix_seconds(int year, int month, int day, int hour, int minute, int second) {
    return plat::days_from_1970(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// Integer division rounds toward zero, so negative times are shifted first to round down: -1
// becomes -86400 / 86400 = -1, the last day of 1969.
CivilDate civil_date(std::int64_t t) { return plat::date_from_1970((t >= 0 ? t : t - 86399) / 86400); }

double great_circle_m(double lat1, double lon1, double lat2, double lon2) {
    constexpr double EARTH_RADIUS_M = 6371008.8, RAD = 3.14159265358979323846 / 180;
    const double dlat = (lat2 - lat1) * RAD, dlon = (lon2 - lon1) * RAD;
    const double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(lat1 * RAD) * std::cos(lat2 * RAD) * std::sin(dlon / 2) * std::sin(dlon / 2);
    // Rounding can push the root just above 1 for opposite points, where asin would give NaN.
    return 2 * EARTH_RADIUS_M * std::asin(std::min(1.0, std::sqrt(a)));
}
}  // namespace activity
