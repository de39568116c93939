// TCX and GPX activity files, read as a stream by expat with namespaces (the
// extension prefixes differ from app to app), no external entity ever loaded,
// no entity declared, and expat's own memory bounded.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "activity/activity.h"

namespace activity {

// The legs of a TCX or GPX file; anything else is refused.
ReadResult read_xml(Source& source);

// An xsd:dateTime ("2026-07-01T06:12:33Z", fractions and "+02:00" allowed):
// seconds since 1970 UTC, and the offset it was written in when it names one
// (a time without any zone counts as UTC, as both formats define).
struct XmlTime {
    std::int64_t utc = 0;
    std::optional<int> offset;
};
std::optional<XmlTime> parse_xml_time(std::string_view text);
}  // namespace activity
