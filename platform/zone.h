// The offset of local time from UTC at a given moment, in the system's time
// zone or a named one, daylight saving time included.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// Seconds east of UTC at `utc` (seconds since 1970) in `zone`: "" for the
// system's own zone (TZ, else /etc/localtime), otherwise a zone name of the
// time zone database ("Europe/Paris"), "UTC", or a fixed offset "+02:00",
// "-0530", "+3". Nothing for a zone that is not known.
std::optional<int> utc_offset_at(std::int64_t utc, const std::string& zone);

// True when `zone` is one utc_offset_at knows (the empty zone always is).
bool zone_known(const std::string& zone);
}  // namespace plat
